// Putting the whole canvas back from a picture it gave out: the same pixels as
// a copy, the picture itself left alone by later writes, no damage recorded.
#include "raster/canvas.h"

#include <gtest/gtest.h>

using namespace lanqing;

TEST(CanvasRestore, WholeRestoreGivesTheBackupAndKeepsItIntact)
{
    struct Case
    {
        const char* name;
        int backupWidth, backupHeight;
    };
    const Case cases[] = {{"same size", 120, 80}, {"smaller backup", 70, 50}};
    for (const Case& c : cases) {
        Canvas source(c.backupWidth, c.backupHeight);
        source.FilledBox({5, 5}, {40, 30}, 0x00336699);
        const QImage backup = source.Image();
        const QImage backupBefore = backup.copy();

        Canvas canvas(120, 80);
        canvas.Line({0, 0}, {119, 79});
        canvas.ResetDamage();
        canvas.TakeRepaint();
        Canvas expected = canvas;
        expected.RestoreRegion(backup, expected.Image().rect());

        canvas.RestoreWhole(backup);
        EXPECT_EQ(canvas.Image(), expected.Image()) << c.name;
        EXPECT_TRUE(canvas.Damage().isNull()) << c.name;
        EXPECT_EQ(canvas.TakeRepaint(), canvas.Image().rect()) << c.name;

        canvas.FilledBox({0, 0}, {119, 79}, kBlack);
        EXPECT_EQ(backup, backupBefore) << c.name;
    }
}
