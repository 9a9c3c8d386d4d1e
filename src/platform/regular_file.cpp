/*
 * Opens a name for reading only when it leads to an ordinary file, checking what stands there both
 * before and after the open. It also finds the program's state folder, makes folders with their
 * parents, and lists the ordinary files in a folder. stat, not lstat, is used throughout, so links
 * are followed.
 */
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lanqing {

namespace {

int Refusal(const struct stat& st, qint64 maxBytes)
{
    // Folders are tested first so they get EISDIR rather than ENODEV; size counts only for an
    // ordinary file.
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return ENODEV;
    return st.st_size > maxBytes ? EFBIG : 0;
}

bool IsFolder(const QByteArray& name)
{
    struct stat st
    {
    };
    return ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

int OpenRegularFile(const QString& path, qint64 maxBytes, int* error)
{
    int scratch = 0;
    // e refers to the caller's error or to a local, so every exit below can set it the same way.
    int& e = error ? *error : scratch;
    e = 0;
    if (path.isEmpty() || path.contains(QChar(0))) {
        e = EINVAL;
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device may do something of
    // its own, and opening a pipe waits for a writer.
    struct stat st
    {
    };
    if (::stat(name.constData(), &st) != 0) {
        e = errno;
        return -1;
    }
    if ((e = Refusal(st, maxBytes)) != 0)
        return -1;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        e = errno;
        return -1;
    }
    // What was opened is what counts: the name may have changed hands since.
    if (::fstat(fd, &st) != 0 || (e = Refusal(st, maxBytes)) != 0) {
        if (e == 0)
            e = errno;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The fcntl just above clears O_NONBLOCK again, since reads of an ordinary file never wait.
    return fd;
}

// Qt names no state folder before 6.7: the base folder's rule is followed here.
QString StateFolder()
{
    const QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, and the default under the home folder is used instead.
    if (!base.isEmpty() && QDir::isAbsolutePath(base))
        return QDir(base).filePath(QStringLiteral("lanqing"));
    const QString home = QDir::homePath();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/state/lanqing");
}

bool MakeFolder(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    const QByteArray name = QFile::encodeName(absolute);
    if (IsFolder(name))
        return true;
    const QString parent = QDir::cleanPath(absolute + QStringLiteral("/.."));
    // The parent of "/" is "/" itself, which ends the recursion at the root. For "/a/b" with
    // neither there, "/a" is made first.
    if (parent == absolute || !MakeFolder(parent))
        return false;
    // EEXIST may mean something appeared at the name meanwhile, so it counts only if that is a
    // folder.
    return (::mkdir(name.constData(), 0700) == 0 || errno == EEXIST) && IsFolder(name);
}

QStringList RegularFilesIn(const QString& folder)
{
    QStringList names;
    DIR* dir = folder.isEmpty() ? nullptr : ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        struct stat st
        {
        };
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        // Names with a leading dot are skipped, "." and ".." among them. stat follows links, so a
        // link to an ordinary file is listed.
        if (!name.startsWith(u'.') && ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
            names << name;
    }
    ::closedir(dir);
    names.sort();
    return names;
}

} // namespace lanqing
