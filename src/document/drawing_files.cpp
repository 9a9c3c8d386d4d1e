#include "document/files.h"

#include "platform/file_system.h"
#include "platform/safe_file.h"

#include <QFileInfo>

#include <cerrno>
#include <limits>
#include <unistd.h>

namespace lanqing {

bool SaveDrawingText(const QString& text, const QString& path, QString* error)
{
    const bool existed = !path.contains(QChar(0)) && QFileInfo::exists(path);
    const QByteArray bytes = text.toUtf8();
    const int failure = WriteFileWhole(
        path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); },
        ExistingName::FollowLink);
    if (failure != 0 && error)
        *error = CannotSave(path, failure, existed);
    return failure == 0;
}

// Only the first line is read, from an ordinary file opened without waiting:
// the open dialog may hand over a pipe or a device.
bool IsDrawingFile(const QString& path)
{
    const int fd = OpenRegularFile(path, std::numeric_limits<qint64>::max());
    if (fd < 0)
        return false;
    const QByteArray magic(kDrawingScriptMagic);
    QByteArray head(magic.size(), '\0');
    qsizetype got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, size_t(head.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    return got == head.size() && head == magic;
}

} // namespace lanqing
