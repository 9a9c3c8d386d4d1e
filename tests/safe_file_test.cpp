// The one safe way to read the program's own files, and its settings.
#include "hostile_support.h"
#include "platform/safe_file.h"
#include "platform/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace lanqing;
using namespace lanqing::test;

// The one way to open a file the program only wants when it is ordinary:
// what is refused, and for what reason.
TEST(HostileFolders, OnlyOrdinaryFilesOfASaneSizeAreOpened)
{
    // The temporary folder holds every kind of entry the cases below open, and all of it goes away
    // with the folder.
    QTemporaryDir dir;
    auto at = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    QFile plain(at("plain"));
    // The content is exactly 12 bytes, so a limit of 100 opens it and a limit of 11 is one byte
    // short and must give EFBIG.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly) && plain.write("twelve bytes") == 12);
    plain.close();
    // Links are made both to the regular file and to non-regular targets, so the cases show that
    // the refusal goes by what a link points at, not by the link itself.
    ASSERT_TRUE(QFile::link(at("plain"), at("to-plain")));
    ASSERT_TRUE(MakePipe(at("fifo")));
    ASSERT_TRUE(QFile::link(at("fifo"), at("to-fifo")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("to-zero")));
    // The socket's descriptor stays open until the end of the test and is closed there.
    const int socket = MakeSocket(at("socket"));
    ASSERT_GE(socket, 0);
    struct Case
    {
        const char* name;
        qint64 most;
        // The errno value ReadRegularFile must report for this case.
        int error; // 0: opened
    };
    const Case kCases[] = {
        {"plain", 100, 0},       {"to-plain", 100, 0},     {"plain", 11, EFBIG},
        {"fifo", 100, ENODEV},   {"to-fifo", 100, ENODEV}, {"to-zero", 100, ENODEV},
        {"socket", 100, ENODEV}, {"missing", 100, ENOENT}, {".", 100, EISDIR},
    };
    for (const Case& c : kCases) {
        // A fresh rescuer is made for each case, so an open that sat waiting on the FIFO for a
        // writer fails only its own case.
        PipeRescuer rescuer(at("fifo"));
        // Starting at -1 rather than 0 means a success that never writes the error cannot pass as
        // "opened".
        int error = -1;
        const std::optional<QByteArray> read = ReadRegularFile(at(c.name), c.most, &error);
        EXPECT_EQ(read.has_value(), c.error == 0) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // A refused read compares as an empty array; an opened one must hold exactly the twelve
        // bytes and nothing more.
        EXPECT_EQ(read.value_or(QByteArray()), c.error == 0 ? QByteArray("twelve bytes") : "")
            << c.name;
        EXPECT_FALSE(rescuer.Rescued()) << c.name << ": the open waited for a writer";
    }
    // to-fifo is a link, yet it is named as the FIFO it points to, so KindOf looks through links.
    EXPECT_EQ(KindName(KindOf(at("to-fifo"))), QStringLiteral("管道（FIFO）"));
    EXPECT_EQ(KindName(KindOf(QStringLiteral("/dev/null"))), QStringLiteral("字符设备"));
    EXPECT_EQ(KindName(KindOf(at("socket"))), QStringLiteral("套接字"));
    ::close(socket);
}

// Two windows keep their own settings in the same file; a settings file that
// is a link to one kept elsewhere is written where it points.
TEST(HostileFolders, SettingsKeepWhatEveryWindowWroteAndFollowLinks)
{
    QTemporaryDir config, elsewhere;
    const EnvironmentValue home("XDG_CONFIG_HOME", config.path());
    ASSERT_TRUE(MakeFolder(ConfigFolder()));
    const QString kept = elsewhere.filePath(QStringLiteral("mine.conf"));
    QFile seed(kept);
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write("[window]\ngeometry=@ByteArray(abc)\n");
    seed.close();
    ASSERT_TRUE(QFile::link(kept, SettingsFilePath()));
    {
        SettingsFile first = Settings();
        SettingsFile second = Settings();
        first.setValue(QStringLiteral("dialogs/folder"), QStringLiteral("/first"));
        second.setValue(QStringLiteral("dialogs/filter"), QStringLiteral("PNG"));
        EXPECT_TRUE(first.sync());
        EXPECT_EQ(second.value(QStringLiteral("dialogs/filter")).toString(), QStringLiteral("PNG"));
    }
    EXPECT_TRUE(QFileInfo(SettingsFilePath()).isSymLink());
    const SettingsFile read = Settings();
    EXPECT_EQ(read.value(QStringLiteral("dialogs/folder")).toString(), QStringLiteral("/first"));
    EXPECT_EQ(read.value(QStringLiteral("dialogs/filter")).toString(), QStringLiteral("PNG"));
    EXPECT_EQ(read.value(QStringLiteral("window/geometry")).toByteArray(), QByteArray("abc"));
    EXPECT_EQ(read.value(QStringLiteral("absent"), 7).toInt(), 7);
}
