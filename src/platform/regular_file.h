#pragma once

#include <QString>
#include <QStringList>

namespace lanqing {

// Opens a file the program wants only when it is an ordinary file (or a link
// to one) of at most `maxBytes`: a recovery file, a drawing file. Pipes,
// devices, sockets and folders are refused without blocking and without
// reading from them: the name is looked at before it is opened, the open
// never waits (O_NONBLOCK), and what was opened is looked at again. Returns
// a descriptor for reading (close-on-exec), or -1 with the error number in
// `error`: ENOENT for nothing there, EISDIR for a folder, ENODEV for a pipe,
// device or socket, EFBIG for a larger file.
int OpenRegularFile(const QString& path, qint64 maxBytes, int* error = nullptr);

// The program's state folder, $XDG_STATE_HOME/lanqing (by default
// ~/.local/state/lanqing), where the drawings to recover are kept.
QString StateFolder();
// Makes the folder exist (parents too, new ones private to the user); false
// when it cannot, or when something that is not a folder is in the way.
bool MakeFolder(const QString& path);
// The names of the ordinary files (or links to them) directly in `folder`,
// sorted; hidden names (a file being written among them) are left out.
QStringList RegularFilesIn(const QString& folder);

} // namespace lanqing
