#include "app/colour_palette.h"

namespace lanqing {

ColourPaletteWindow::ColourPaletteWindow(Editor& editor, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint), editor_(editor)
{
    resize(103, 72);
}

} // namespace lanqing
