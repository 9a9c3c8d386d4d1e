// A poisoned cache, settings or state folder: pipes, devices, links to them,
// absurdly large files. Nothing may block, nothing may be written through
// them or replace them, and the program goes on with its defaults.
#include "app/icon_cache.h"
#include "app/window_questions.h"

#include "hostile_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lanqing;
using namespace lanqing::test;

// A pipe (or a link to one) where a palette's pictures are kept would keep
// the window from ever appearing: it is passed over, the pictures are drawn,
// and the pipe stays a pipe.
TEST(HostileFolders, APipeInThePictureCacheNeitherBlocksNorIsReplaced)
{
    const std::vector<ButtonPictures> drawn = DrawPalettePictures(0);
    for (const bool link : {false, true}) {
        QTemporaryDir dir;
        const QString cached = PictureCacheFile(dir.path(), QStringLiteral("palette-0"));
        const QString fifo = link ? dir.filePath(QStringLiteral("elsewhere")) : cached;
        ASSERT_TRUE(MakePipe(fifo));
        ASSERT_TRUE(!link || QFile::link(fifo, cached));
        std::vector<ButtonPictures> kept;
        {
            PipeRescuer rescuer(fifo);
            kept = PalettePictures(0, dir.path());
            EXPECT_FALSE(rescuer.Rescued()) << "link " << link << ": reading waited on the pipe";
        }
        ASSERT_EQ(kept.size(), drawn.size());
        EXPECT_EQ(kept[6].one, drawn[6].one);
        EXPECT_TRUE(IsPipe(fifo)) << "link " << link << ": the pipe was replaced";
    }
}

// The settings file as a pipe, a link to a device, a folder or 300 MB of
// nothing: the dialogs start without a folder at once, a folder chosen is
// not kept, and whatever stood there stays as it was.
TEST(HostileFolders, SettingsThatAreNoSettingsFileReadAsNoneAndStay)
{
    enum class Plant
    {
        Pipe,
        LinkToPipe,
        LinkToDevice,
        Folder,
        Huge,
    };
    for (const Plant plant :
         {Plant::Pipe, Plant::LinkToPipe, Plant::LinkToDevice, Plant::Folder, Plant::Huge}) {
        QTemporaryDir config;
        const EnvironmentValue home("XDG_CONFIG_HOME", config.path());
        ASSERT_TRUE(QDir(config.path()).mkdir(QStringLiteral("lanqing")));
        const QString file = config.filePath(QStringLiteral("lanqing/lanqing.conf"));
        const QString fifo = config.filePath(QStringLiteral("fifo"));
        ASSERT_TRUE(MakePipe(fifo));
        switch (plant) {
        case Plant::Pipe:
            ASSERT_TRUE(QFile::rename(fifo, file));
            break;
        case Plant::LinkToPipe:
            ASSERT_TRUE(QFile::link(fifo, file));
            break;
        case Plant::LinkToDevice:
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file));
            break;
        case Plant::Folder:
            ASSERT_TRUE(QDir().mkdir(file));
            break;
        case Plant::Huge: {
            QFile huge(file);
            ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
            huge.write("[dialogs]\nfolder=/tmp\n");
            ASSERT_TRUE(huge.resize(qint64(300) << 20)) << "a sparse file: no disk is used";
            break;
        }
        }
        const QFileInfo before(file);
        {
            PipeRescuer rescuer(plant == Plant::Pipe ? file : fifo);
            EXPECT_EQ(LastFileFolder(), QString()) << int(plant);
            RememberFileFolder(config.filePath(QStringLiteral("drawing.bmp")));
            EXPECT_EQ(LastFileFolder(), QString()) << int(plant) << ": nothing was kept";
            EXPECT_FALSE(rescuer.Rescued()) << int(plant) << ": the settings waited on a pipe";
        }
        const QFileInfo after(file);
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << int(plant);
        EXPECT_EQ(after.isDir(), before.isDir()) << int(plant);
        EXPECT_EQ(after.size(), before.size()) << int(plant);
        EXPECT_EQ(IsPipe(file), plant == Plant::Pipe || plant == Plant::LinkToPipe) << int(plant);
        EXPECT_EQ(QDir(config.filePath(QStringLiteral("lanqing")))
                      .entryList(QDir::Hidden | QDir::System | QDir::AllEntries |
                                    QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("lanqing.conf")})
            << int(plant) << ": nothing was left beside it";
    }
}
