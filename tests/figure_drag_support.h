#pragma once

#include "editor/editor.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

namespace lanqing::test {

// One drag of a figure tool on a fresh 600 x 220 canvas, with the start pen
// unless a line style (a button of the style bar) is given.
inline QImage DrawFigure(int tool, Pt from, Pt to, const char* picker = nullptr, int lineStyle = 0)
{
    Editor editor;
    editor.ChooseTool(tool);
    if (picker)
        editor.TypePicker(PickerBox::SP, QString::fromLatin1(picker));
    if (lineStyle)
        editor.ChooseLineStyle(lineStyle);
    editor.Drag(from, to);
    return editor.CanvasImage().copy();
}

inline bool Dark(const QImage& image, QPoint p)
{
    return qGray(image.pixel(p)) < 128;
}

// Every pixel `part` inks is inked in `whole` too.
inline bool InkWithin(const QImage& part, const QImage& whole)
{
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            if (PixelAt(part, x, y) != kWhite && PixelAt(whole, x, y) == kWhite)
                return false;
    return true;
}

// Runs of columns from x0 to x1 (of rows, `down`) that hold ink (positive
// lengths) or none (negative), without the first and the last run, which the
// ends of the curve cut.
inline std::vector<int> ColumnRuns(const QImage& image, int x0, int x1, bool down = false)
{
    std::vector<int> runs;
    for (int v = x0; v <= x1; ++v) {
        const QRect line = down ? QRect(0, v, image.width(), 1) : QRect(v, 0, 1, image.height());
        const int sign = CountNonWhite(image, line) > 0 ? 1 : -1;
        if (!runs.empty() && (runs.back() > 0) == (sign > 0))
            runs.back() += sign;
        else
            runs.push_back(sign);
    }
    if (runs.size() >= 2) {
        runs.erase(runs.begin());
        runs.pop_back();
    }
    return runs;
}

// Runs of a path that goes about a pixel a column, in a dashed style: dashes
// of 18 pixels and gaps of 6, dots of 3 and gaps of 3, or dashes of 9 and dots
// of 3 with gaps of 6 (a sample inks the pixel after it too, so ink runs come
// out one longer and gaps one shorter).
inline void ExpectDashRuns(const std::vector<int>& runs, int lineStyle)
{
    SCOPED_TRACE("line style " + std::to_string(lineStyle));
    int gaps = 0, longInk = 0, shortInk = 0;
    for (int run : runs) {
        if (run < 0) {
            ++gaps;
            EXPECT_GE(-run, lineStyle == 2 ? 1 : 3);
            EXPECT_LE(-run, lineStyle == 2 ? 4 : 7);
        } else if (run >= 7) {
            ++longInk;
            EXPECT_LE(run, lineStyle == 1 ? 22 : 11);
            EXPECT_GE(run, lineStyle == 1 ? 14 : 7);
        } else {
            ++shortInk;
            EXPECT_GE(run, 2);
            EXPECT_LE(run, 5);
        }
    }
    EXPECT_GE(gaps, 3);
    EXPECT_EQ(longInk > 0, lineStyle != 2);
    EXPECT_EQ(shortInk > 0, lineStyle != 1);
}

// A drag and what it must show: pixels that are dark (vertices, end points,
// extremes of arcs), pixels that stay white, and the box the ink fills to
// within a pixel (anti-aliased samples spill onto the next pixel).
struct DragCase
{
    int tool;
    Pt from, to;
    const char* picker;
    std::vector<QPoint> dark;
    std::vector<QPoint> white;
    QRect ink;
    const char* why;
};

inline void ExpectDrawn(const DragCase& c)
{
    SCOPED_TRACE(c.why);
    const QImage image = DrawFigure(c.tool, c.from, c.to, c.picker);
    for (const QPoint& p : c.dark)
        EXPECT_TRUE(Dark(image, p)) << "dark at " << p.x() << "," << p.y();
    for (const QPoint& p : c.white)
        EXPECT_EQ(PixelAt(image, p.x(), p.y()), kWhite) << "white at " << p.x() << "," << p.y();
    const QRect ink = InkBounds(image);
    EXPECT_LE(std::abs(ink.left() - c.ink.left()), 1) << "left " << ink.left();
    EXPECT_LE(std::abs(ink.top() - c.ink.top()), 1) << "top " << ink.top();
    EXPECT_LE(std::abs(ink.right() - c.ink.right()), 1) << "right " << ink.right();
    EXPECT_LE(std::abs(ink.bottom() - c.ink.bottom()), 1) << "bottom " << ink.bottom();
}

// A drag with a pen the user set up (dotted lines, cross-hatched fill, red, an
// italic font of 12.5 points) leaves every pen property as it was.
inline void ExpectPenStateKept(int tool, Pt from, Pt to)
{
    Editor editor;
    editor.ChooseLineStyle(2);
    editor.ChooseFillStyle(6);
    CanvasFont font;
    font.Size = 12.5;
    font.Italic = true;
    editor.ChooseFont(font, 0x0000FF);
    editor.ChooseTool(tool);
    const Canvas& c = editor.ws().canvas;
    const DrawingState& s = editor.ws().state;
    const auto pen = [&] {
        return std::make_tuple(c.ForeColor, c.DrawStyle, c.DrawWidth, c.FillStyle, c.FillColor,
                               c.Font.Name, c.Font.Size, c.Font.Bold, c.Font.Italic,
                               c.Font.Underline, s.PenStyle, s.PenWidth);
    };
    const auto before = pen();
    editor.Drag(from, to);
    EXPECT_FALSE(IsAllWhite(editor.CanvasImage())) << tool;
    EXPECT_TRUE(pen() == before) << tool;
}

inline QRect Box(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace lanqing::test
