/*
 * Checks the floating colour palette window against a live main window. Each test builds a shown
 * 700 × 450 main window and a palette parented to it, finds the palette's labels by object name,
 * and clicks them with QTest. Clicks reach the editor's canvas ForeColor and FillColor and the
 * sample label's text colour. The "more colours" label goes through a static question hook and a
 * static last dialog colour, which the fixture resets so one test's hook never reaches another.
 */
#include "app/colour_palette.h"

#include "accessories/pen_settings.h"
#include "test_support.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace lanqing;

namespace {

class ColourPaletteTest : public ::testing::Test
{
  protected:
    ColourPaletteTest()
    {
        main.setGeometry(120, 80, 700, 450);
        main.show();
        // Parented to main, so the palette is deleted along with the fixture's main window.
        palette = new ColourPaletteWindow(editor, &main);
        palette->show();
    }
    // The question hook is static, so clearing it here keeps a lambda that captures one test's
    // locals from outliving them.
    ~ColourPaletteTest() override { ColourPaletteWindow::SetColourQuestion({}); }

    // Returns null when no QLabel has that object name; the helpers below dereference it, so a
    // renamed label crashes the test rather than failing it.
    QLabel* Child(const QString& name) { return palette->findChild<QLabel*>(name); }
    QColor SampleColour() { return Child("TxtColor")->palette().color(QPalette::WindowText); }
    void Click(const QString& name) { QTest::mouseClick(Child(name), Qt::LeftButton); }

    Editor editor;
    QWidget main;
    ColourPaletteWindow* palette = nullptr;
};

} // namespace

TEST_F(ColourPaletteTest, SwatchShowsItsColourAndSetsForeAndFillColourAndTheSample)
{
    // One grab before any click, so every swatch is checked as first painted.
    const QImage shot = palette->grab().toImage();
    for (int k : {0, 4, 12, 19, 25, 31}) {
        QLabel* swatch = Child(QStringLiteral("FColor(%1)").arg(k));
        const QPoint centre = swatch->mapTo(palette, swatch->rect().center());
        EXPECT_EQ(test::PixelAt(shot, centre.x(), centre.y()), SwatchColour(k)) << "swatch " << k;

        Click(QStringLiteral("FColor(%1)").arg(k));
        EXPECT_EQ(editor.ws().canvas.ForeColor, SwatchColour(k)) << k;
        EXPECT_EQ(editor.ws().canvas.FillColor, SwatchColour(k)) << k;
        // The sample is compared as RGB after Canvas::ToRgb, since a canvas Colour and a QColor
        // hold their channels differently.
        EXPECT_EQ(SampleColour().rgb(), Canvas::ToRgb(SwatchColour(k))) << k;
    }
}

TEST_F(ColourPaletteTest, MoreOpensAtTheLastReturnedColourAndCancelChangesNothing)
{
    std::optional<QColor> answer = QColor(10, 20, 200);
    QColor offered;
    ColourPaletteWindow::SetColourQuestion([&](const QColor& initial, QWidget*) {
        offered = initial;
        return answer;
    });
    ColourPaletteWindow::SetLastDialogColour(Qt::black);

    Click(QStringLiteral("MoreColor"));
    EXPECT_EQ(offered, QColor(Qt::black));
    // 0x00C8140A is QColor(10, 20, 200) with red in the low byte: 10 = 0x0A, 20 = 0x14, 200 =
    // 0xC8.
    EXPECT_EQ(editor.ws().canvas.ForeColor, Colour{0x00C8140A});
    EXPECT_EQ(editor.ws().canvas.FillColor, Colour{0x00C8140A});
    EXPECT_EQ(SampleColour(), QColor(10, 20, 200));

    Click(QStringLiteral("FColor(1)"));
    // An empty answer stands for a cancelled dialog.
    answer.reset();
    Click(QStringLiteral("MoreColor"));
    EXPECT_EQ(offered, QColor(10, 20, 200)) << "the dialog's own last colour, not the swatch";
    EXPECT_EQ(editor.ws().canvas.ForeColor, SwatchColour(1)) << "cancel keeps the swatch colour";
    EXPECT_EQ(ColourPaletteWindow::LastDialogColour(), QColor(10, 20, 200));
}

TEST_F(ColourPaletteTest, PlacedOverTheLowerLeftCornerOfTheMainWindow)
{
    EXPECT_EQ(palette->size(), QSize(103, 72));
    const QRect m = main.frameGeometry();
    // For a frame at (120, 80) that is 450 tall, the palette's top-left is (119, 457): one pixel
    // left of the frame, and one pixel above where a 72-tall box ending at the frame's bottom
    // would begin.
    EXPECT_EQ(palette->frameGeometry().topLeft(), QPoint(m.x() - 1, m.y() + m.height() - 72 - 1));
    EXPECT_TRUE(palette->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(palette->windowFlags() & Qt::FramelessWindowHint);
}

// Beside a window that fills or overhangs the screen, the palette keeps its
// place as far as the screen allows.
TEST_F(ColourPaletteTest, StaysInsideTheScreenBesideALargeMainWindow)
{
    const QRect a = main.screen()->availableGeometry();
    const QRect kMains[] = {a, a.translated(-40, 60), a.translated(30, -50)};
    for (const QRect& m : kMains) {
        main.setGeometry(m);
        ColourPaletteWindow beside(editor, &main);
        beside.show();
        const QRect f = main.frameGeometry();
        const QPoint wanted(f.x() - 1, f.y() + f.height() - 72 - 1);
        // QRect::right() is left + width − 1, hence the + 1 before subtracting the palette's 103 ×
        // 72 size; a wanted point past either edge is moved back to that edge.
        const QPoint inside(std::clamp(wanted.x(), a.left(), a.right() + 1 - 103),
                            std::clamp(wanted.y(), a.top(), a.bottom() + 1 - 72));
        EXPECT_EQ(beside.frameGeometry().topLeft(), inside);
        EXPECT_TRUE(a.contains(beside.frameGeometry()));
    }
}
