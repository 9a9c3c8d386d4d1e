#include "app/text_window.h"

namespace lanqing {

TextToolWindow::TextToolWindow(Editor& editor, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool), editor_(editor)
{
    resize(273, 100);
}

void TextToolWindow::Sync()
{
    setVisible(editor_.ws().text.Window == TextWindow::Shown);
}

} // namespace lanqing
