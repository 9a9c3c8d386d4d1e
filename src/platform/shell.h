#pragma once

namespace lanqing {

void OpenWebSite();
void OpenMailLink();
void CreateDesktopShortcut();

} // namespace lanqing
