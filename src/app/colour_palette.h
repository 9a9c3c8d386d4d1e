/*
 * A tool window of colour swatches that sends the chosen colour to an Editor.
 */
#pragma once

#include "editor/editor.h"

#include <QWidget>

namespace lanqing {

class ColourPaletteWindow : public QWidget
{
    Q_OBJECT

  public:
    ColourPaletteWindow(Editor& editor, QWidget* mainWindow);

  private:
    Editor& editor_;
};

} // namespace lanqing
