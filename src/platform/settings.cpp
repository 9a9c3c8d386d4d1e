/*
 * Keeps the program's settings as an INI file, read with a size cap through ReadRegularFile and
 * handed to QSettings only as a copy in a temporary folder. A SettingsFile loads the file once
 * when it is built. setValue and remove go into a change map that value and contains check before
 * the loaded values. sync, which the destructor also calls, reads the file again, lays the changes
 * over it, renders the INI text in a scratch folder and writes that text whole to the path.
 */
#include "platform/settings.h"

#include "platform/file_system.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <utility>

namespace lanqing {

namespace {

// Name of the scratch copy; parsing and rendering each use it inside their own temporary folder.
const QString kCopyName = QStringLiteral("lanqing.conf");

// The file's settings; nothing when it is not a file of ours to read (a
// pipe, a device, a folder, too large) or there is nowhere to parse it.
// A missing file holds no settings.
std::optional<QVariantMap> ReadSettings(const QString& path)
{
    int error = 0;
    const std::optional<QByteArray> text = ReadRegularFile(path, SettingsFile::kMaxBytes, &error);
    // Only a missing file counts as empty; any other failure gives nullopt, so sync refuses to
    // write over a file it could not read.
    if (!text)
        return error == ENOENT ? std::optional<QVariantMap>(QVariantMap()) : std::nullopt;
    if (text->isEmpty())
        return QVariantMap();
    QTemporaryDir scratch;
    QFile copy(scratch.filePath(kCopyName));
    // A short write would let QSettings parse a truncated copy, so it counts as unreadable.
    if (!scratch.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(*text) != text->size())
        return std::nullopt;
    // Closing flushes the bytes before QSettings opens the copy by its name.
    copy.close();
    const QSettings parsed(copy.fileName(), QSettings::IniFormat);
    QVariantMap values;
    // allKeys gives grouped keys as "group/key", which setValue in SettingsText writes back under
    // the same group.
    for (const QString& key : parsed.allKeys())
        values.insert(key, parsed.value(key));
    return values;
}

std::optional<QByteArray> SettingsText(const QVariantMap& values)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return std::nullopt;
    const QString copy = scratch.filePath(kCopyName);
    {
        // QSettings writes on sync; the inner scope destroys it before the file is opened again
        // for reading.
        QSettings written(copy, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            written.setValue(it.key(), it.value());
        written.sync();
        if (written.status() != QSettings::NoError)
            return std::nullopt;
    }
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        return values.isEmpty() ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    return file.readAll();
}

} // namespace

SettingsFile::SettingsFile(const QString& path) : path_(path)
{
    // An unreadable file starts as no settings here; sync reads it again itself before writing.
    values_ = ReadSettings(path_).value_or(QVariantMap());
}

SettingsFile::SettingsFile(SettingsFile&& other) noexcept
    : path_(std::move(other.path_)), values_(std::move(other.values_)),
      changes_(std::move(other.changes_))
{
    // A moved-from map is not guaranteed empty; clearing it stops the moved-from destructor from
    // writing the same changes a second time.
    other.changes_.clear();
}

SettingsFile::~SettingsFile()
{
    sync();
}

QVariant SettingsFile::value(const QString& key, const QVariant& fallback) const
{
    const auto change = changes_.find(key);
    if (change != changes_.end())
        return change->second.value_or(fallback);
    return values_.value(key, fallback);
}

bool SettingsFile::contains(const QString& key) const
{
    const auto change = changes_.find(key);
    return change != changes_.end() ? change->second.has_value() : values_.contains(key);
}

void SettingsFile::setValue(const QString& key, const QVariant& value)
{
    changes_[key] = value;
}

void SettingsFile::remove(const QString& key)
{
    // Removal is recorded rather than erased so that it hides the loaded value now and deletes the
    // key at sync.
    changes_[key] = std::nullopt;
}

// What the file holds by now, with this object's changes on top: another
// window of the program may have kept something meanwhile.
bool SettingsFile::sync()
{
    if (changes_.empty())
        return true;
    // The changes are taken out first, so after a failed sync neither a later sync nor the
    // destructor tries them again.
    const std::map<QString, std::optional<QVariant>> changes = std::exchange(changes_, {});
    std::optional<QVariantMap> values = ReadSettings(path_);
    if (!values || !MakeFolder(QFileInfo(path_).absolutePath()))
        return false;
    for (const auto& [key, value] : changes) {
        if (value)
            values->insert(key, *value);
        else
            values->remove(key);
    }
    // values_ is updated only once the text exists, so later reads see the merged state.
    const std::optional<QByteArray> text = SettingsText(*values);
    if (!text)
        return false;
    values_ = *values;
    return WriteFileWhole(
               path_, [&](QIODevice& out) { return out.write(*text) == text->size(); },
               ExistingName::FollowLink) == 0;
}

QString SettingsFilePath()
{
    const QString folder = ConfigFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("lanqing.conf"));
}

SettingsFile Settings()
{
    return SettingsFile(SettingsFilePath());
}

} // namespace lanqing
