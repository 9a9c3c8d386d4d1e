#pragma once

#include <QString>

namespace lanqing {

// The maker's addresses and contact lines, shown by the help windows and
// opened by the link commands. Kept in one place so that a release only has
// to change them here.
inline const QString WebSiteAddress = QStringLiteral("https://lanqing.example.org/");
inline const QString MailAddress = QStringLiteral("lanqing@example.org");
inline const QString MakerName = QStringLiteral("岚青工作室");
// The project's own pages: its source and its page of questions and faults.
// The program gives no postal address and no telephone or messenger number.
inline const QString SourceAddress = QStringLiteral("https://lanqing.example.org/source/");
inline const QString IssuesAddress = QStringLiteral("https://lanqing.example.org/issues/");

// The program's name and version as the help windows show them.
inline const QString ProgramName = QStringLiteral("岚青");
inline const QString ProgramVersion = QStringLiteral("2.00");
// The name of the installed desktop entry and icon (reverse of the web address).
inline const QString DesktopId = QStringLiteral("org.example.lanqing");

} // namespace lanqing
