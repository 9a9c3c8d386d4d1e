#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <map>
#include <optional>

namespace lanqing {

// The program's settings file (an INI file, as Qt's settings write it).
// Every read and write of a setting goes through this class, so that a
// settings file that is a pipe, a device or absurdly large can neither hang
// nor slow the program: it reads as no settings at all, and is never written
// through or replaced. Qt parses and writes the text only in a private copy.
//
// Used as Qt's settings object is, and read afresh each time, so that two
// windows of the program share what each keeps:
//     Settings().value(key, fallback);   Settings().setValue(key, value);
// Changes reach the file when the object goes (or at sync()), merged into
// what the file holds by then.
class SettingsFile
{
  public:
    explicit SettingsFile(const QString& path);
    SettingsFile(SettingsFile&& other) noexcept;
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;
    SettingsFile& operator=(SettingsFile&&) = delete;
    ~SettingsFile();

    QVariant value(const QString& key, const QVariant& fallback = QVariant()) const;
    bool contains(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Writes the changes now; false when they could not be kept.
    bool sync();

    // Larger files are not settings of ours.
    static constexpr qint64 kMaxBytes = qint64(1) << 20;

  private:
    QString path_;
    QVariantMap values_;
    std::map<QString, std::optional<QVariant>> changes_;
};

// $XDG_CONFIG_HOME/lanqing/lanqing.conf
QString SettingsFilePath();
// The user's settings.
SettingsFile Settings();

} // namespace lanqing
