/*
 * Declares the small floating window that shows the editor's picker boxes.
 */
#pragma once

#include "editor/editor.h"

#include <QWidget>

namespace lanqing {

class PickerWindow : public QWidget
{
    Q_OBJECT

  public:
    PickerWindow(Editor& editor, QWidget* mainWindow);
    void Sync();

  private:
    Editor& editor_;
};

} // namespace lanqing
