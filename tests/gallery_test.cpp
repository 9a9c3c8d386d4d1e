#include "app/command_line.h"
#include "test_support.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lanqing;
using namespace lanqing::test;

// The gallery script draws every tool the program lists, each in its own
// labelled cell. A figure that draws nothing with the gallery's drag (a new
// figure that needs a recipe) leaves its cell empty and fails here.
TEST(Gallery, EveryToolThatDrawsFillsItsLabelledCell)
{
    // The layout of scripts/gallery.awk.
    constexpr int kColumns = 8, kCell = 150, kLabel = 50;
    QTemporaryDir out;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANQING"), QStringLiteral(LANQING_BINARY));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("sh"),
            {QStringLiteral(LANQING_SOURCE_DIR "/scripts/gallery.sh"), out.path()});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();

    QList<int> tools[4];
    for (const QString& line : ToolListText().split(u'\n', Qt::SkipEmptyParts)) {
        const int tool = line.section(u'\t', 0, 0).toInt();
        tools[(tool - 1) / 50] << tool;
    }
    for (int palette = 0; palette < 4; ++palette) {
        const QImage picture(out.filePath(QStringLiteral("palette%1_gallery.png").arg(palette)));
        ASSERT_FALSE(picture.isNull()) << palette;
        const int rows = std::max<int>(1, (tools[palette].size() + kColumns - 1) / kColumns);
        EXPECT_EQ(picture.size(), QSize(kColumns * kCell, rows * kCell)) << palette;
        for (int i = 0; i < tools[palette].size(); ++i) {
            const QPoint cell(i % kColumns * kCell, i / kColumns * kCell);
            const QRect label(cell, QSize(kCell, 14));
            const QRect figure(cell + QPoint(0, kLabel - 5), QSize(kCell, kCell - kLabel + 5));
            EXPECT_GT(CountNonWhite(picture, label), 0) << "label of " << tools[palette][i];
            EXPECT_GT(CountNonWhite(picture, figure), 10) << "figure of " << tools[palette][i];
        }
    }
}
