#include "platform/shell.h"

namespace lanqing {

void OpenWebSite() {}
void OpenMailLink() {}
void CreateDesktopShortcut() {}

} // namespace lanqing
