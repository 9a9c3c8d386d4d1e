#include "figures/families.h"

#include <cmath>

namespace lanqing {

namespace {

// Dotted frame of a rectangle selection, covering exactly |DX| x |DY| pixels.
// The user's style and width wait in PenStyle and PenWidth while it draws.
void DrawSelectionFrame(Figure& f)
{
    Canvas& c = f.canvas;
    f.state.PenStyle = static_cast<std::int16_t>(c.DrawStyle);
    f.state.PenWidth = static_cast<std::int16_t>(c.DrawWidth);
    const int fillStyle = c.FillStyle;
    c.DrawStyle = 2;
    c.DrawWidth = 1;
    c.FillStyle = 1;
    c.BoxBy({f.Left(), f.Top()}, {std::fabs(f.DX()) - 1, std::fabs(f.DY()) - 1});
    c.DrawStyle = f.state.PenStyle;
    c.DrawWidth = f.state.PenWidth;
    c.FillStyle = fillStyle;
}

// One smooth piece from the previous pointer position; the anchor then moves
// on, so the next call continues from here.
void DrawFreehand(Figure& f)
{
    f.SmoothLine(f.Start(), f.End());
    f.state.StartX = f.state.EndX;
    f.state.StartY = f.state.EndY;
}

// Flood fill of the region under the press point with the user's fill.
void FillArea(Figure& f)
{
    const Colour under = f.canvas.ReadPoint(f.Start());
    f.canvas.ExtFloodFill(RoundHalfEven(f.StartX()), RoundHalfEven(f.StartY()), under);
}

constexpr FigureEntry kFigures[] = {
    {1, DrawSelectionFrame, "DrawSelectionFrame"},
    {4, DrawFreehand, "DrawFreehand"},
    {24, FillArea, "FillArea"},
};

} // namespace

std::span<const FigureEntry> LinesShapesFigures()
{
    return kFigures;
}

} // namespace lanqing
