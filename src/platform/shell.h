#pragma once

#include <QString>

namespace lanqing {

// Opens a web address or a "mailto:" link with the desktop's default handler.
// The result is not examined: without a browser or mail program nothing happens.
void ShellExecuteA(const QString& file);
void OpenWebSite();
void OpenMailLink();

// Writes a desktop entry named `name` into `folder` that starts `target`
// (an absolute program path) with `arguments` as one further argument when
// it is not empty. The entry is written to a fresh temporary file and renamed
// into place, so an existing file or symbolic link of that name is replaced,
// never written through. True when the entry is in place.
bool fCreateShellLink(const QString& folder, const QString& name, const QString& target,
                      const QString& arguments);
// A desktop entry "岚青" in the user's desktop folder (created when missing)
// that starts the installed program when there is one, the running program
// otherwise. Nothing is reported either way.
void CreateDesktopShortcut();
// The installed program: the running one when it was installed, otherwise
// a "lanqing" on the PATH or in ~/.local/bin; empty when there is none. An
// installed program has its menu entry in ../share/applications beside it.
QString InstalledProgram();
// Whether `program` is an installed copy (its menu entry lies beside it).
bool IsInstalledProgram(const QString& program);

// Exec value of a desktop entry: each argument quoted and escaped so that the
// launcher hands it over unchanged.
QString DesktopExecLine(const QString& program, const QString& argument);

} // namespace lanqing
