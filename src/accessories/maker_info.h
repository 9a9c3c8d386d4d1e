#pragma once

#include <QString>

namespace lanqing {

// The maker's addresses and contact lines, shown by the help windows and
// opened by the link commands. Kept in one place so that a release only has
// to change them here.
inline const QString WebSiteAddress = QStringLiteral("https://lanqing.example.org/");
inline const QString MailAddress = QStringLiteral("lanqing@example.org");
inline const QString MakerName = QStringLiteral("岚青工作室");
inline const QString MakerPostalAddress = QStringLiteral("青山路 1 号");
inline const QString MakerPostcode = QStringLiteral("100000");
inline const QString MakerImNumber = QStringLiteral("10000001");
inline const QString MakerPhone = QStringLiteral("13800000000");

// The program's name and version as the help windows show them.
inline const QString ProgramName = QStringLiteral("岚青");
inline const QString ProgramVersion = QStringLiteral("2.00");
// The name of the installed desktop entry and icon (reverse of the web address).
inline const QString DesktopId = QStringLiteral("org.example.lanqing");

} // namespace lanqing
