#include "app/picker_window.h"

namespace lanqing {

PickerWindow::PickerWindow(Editor& editor, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint), editor_(editor)
{
    resize(152, 56);
}

void PickerWindow::Sync()
{
    setVisible(editor_.ws().picker.Visible);
}

} // namespace lanqing
