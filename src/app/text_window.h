#pragma once

#include "editor/editor.h"

#include <QWidget>

namespace lanqing {

// The core names the window's state TextWindow, so the widget takes another name.
class TextToolWindow : public QWidget
{
    Q_OBJECT

  public:
    TextToolWindow(Editor& editor, QWidget* mainWindow);
    void Sync();

  private:
    Editor& editor_;
};

} // namespace lanqing
