#include "app/help_windows.h"

namespace lanqing {

void ReadMeWindow::ShowReadMe(QWidget*) {}

void AboutWindow::ShowAbout(QWidget*) {}

} // namespace lanqing
