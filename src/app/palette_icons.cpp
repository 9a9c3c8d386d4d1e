/*
 * Makes the image of each palette tool in one of three ways. Eraser, text and fill are painted by
 * hand. Known tools without a figure get a grey numbered box. Figure tools get a drawing made by
 * running the real figure dispatch on a throwaway workspace along a drag chosen for that tool.
 * Figure drawings are made large and shrunk, or, for native drags, drawn at the picture's own size
 * and cropped. In both cases white is then turned transparent. PaletteIcon puts the images of both
 * scales into one icon.
 */
#include "app/icon_painting.h"
#include "app/icons.h"

#include "figures/figure.h"
#include "interaction/pointer.h"
#include "interaction/tool_catalog.h"
#include "workspace/workspace.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <span>

namespace lanqing {

namespace {

// Figures are drawn this many times larger than the 1x picture and shrunk, so
// that their fixed-size parts (arrow heads, text, small circles) keep their
// proportions to the drag.
constexpr int kRenderFactor = 4;
// The side of the large drawing: for a scale-1 picture it shrinks by kRenderFactor, for a scale-2
// picture by half that.
constexpr int kRenderSide = kIconSide * kRenderFactor;

// The drag that shows a figure best, in the coordinates of the large drawing.
// `native` figures are drawn at the picture's own size instead, for details
// such as a dotted frame that shrinking would fill in.
struct IconDrag
{
    // The tool number that DragOf matches.
    int tool;
    // In large-drawing coordinates, or in 1x picture coordinates when native is set; FigureImage
    // multiplies native points by the scale.
    Pt from, to;
    bool native = false;
};

// Both limits lie four pixels in from the edges of the large drawing: kLo after the first pixel,
// kHi before the last pixel, kRenderSide - 1.
constexpr float kLo = 4, kHi = kRenderSide - 5;

// One table per figure family, so that each family's drags sit together.
constexpr IconDrag kBasicDrags[] = {
    {1, {1, 2}, {14, 13}, true},      {5, {kLo, 30}, {kHi, 34}},  {6, {kLo, kHi}, {kHi, kLo}},
    {9, {32, 32}, {56, 44}},          {10, {32, 32}, {52, 44}},   {11, {kLo, 32}, {kHi, 14}},
    {12, {6, kHi - 2}, {kHi - 2, 6}}, {13, {kLo, 24}, {kHi, 36}}, {17, {6, 40}, {58, 42}},
    {19, {6, 52}, {56, 14}},          {20, {20, 50}, {46, 44}},   {22, {6, 16}, {58, 48}},
    {30, {22, 32}, {50, 34}},         {31, {8, 56}, {38, 26}},    {32, {32, 32}, {52, 44}},
    {33, {32, 32}, {52, 44}},         {34, {32, kLo}, {44, 50}},  {35, {kLo, 12}, {kHi, 52}},
    {36, {kLo, 16}, {kHi, 56}},       {37, {kLo, 22}, {kHi, 42}}, {38, {6, 20}, {48, 44}},
    {39, {kLo, 24}, {kHi, 54}},       {40, {10, 8}, {50, 56}},    {41, {14, 20}, {50, 44}},
    {42, {10, 52}, {50, 14}},         {43, {kLo, 20}, {30, 48}},  {44, {10, kLo}, {40, 30}},
    {48, {6, 16}, {58, 48}},          {49, {kLo, 26}, {kHi, 38}},
};

// Circuit symbols (tools 52-66, 71, 72).
constexpr IconDrag kCircuitDrags[] = {
    {52, {32, 32}, {51, 51}},   {53, {12, 8}, {52, 56}},      {54, {20, kLo}, {44, kHi}},
    {55, {32, 32}, {51, 51}},   {56, {32, 32}, {51, 51}},     {57, {32, 32}, {51, 51}},
    {58, {32, 32}, {51, 51}},   {59, {8, 14}, {56, 50}},      {60, {kLo, 20}, {kHi, 44}},
    {61, {44, 12}, {12, 52}},   {62, {kLo, 16}, {kHi, 48}},   {63, {kLo, 18}, {kHi, 52}},
    {64, {kLo, 12}, {kHi, 52}}, {65, {kLo, 20}, {kHi, 44}},   {66, {kLo, 10}, {kHi, 50}},
    {71, {8, 12}, {56, 52}},    {72, {kLo, kLo}, {kHi, kHi}},
};

// Fields, cells and knife switches (tools 67-70, 73, 74, 76-80).
constexpr IconDrag kFieldCellDrags[] = {
    {67, {8, 8}, {56, 56}},     {68, {8, 8}, {56, 56}},       {69, {kLo, 10}, {kHi, 54}},
    {70, {6, 14}, {58, 50}},    {73, {kLo, kLo}, {kHi, kHi}}, {74, {kLo, kLo}, {kHi, kHi}},
    {76, {18, kLo}, {46, kHi}}, {77, {kLo, kLo}, {kHi, kHi}}, {78, {kLo, 10}, {kHi, 54}},
    {79, {kLo, 8}, {kHi, 56}},  {80, {kLo, 8}, {kHi, 56}},
};

// Meters, apparatus and components (tools 81-89, 96-100).
constexpr IconDrag kMeterApparatusDrags[] = {
    {81, {18, 4}, {18, 46}},      {82, {18, 4}, {18, 46}},      {83, {18, 4}, {18, 46}},
    {84, {1, 3}, {15, 13}, true}, {85, {4, 22}, {60, 36}},      {86, {32, 4}, {48, 60}},
    {87, {1, 3}, {15, 13}, true}, {88, {1, 3}, {15, 13}, true}, {89, {15, 4}, {50, 60}},
    {96, {kLo, 14}, {kHi, 50}},   {97, {kLo, 12}, {kHi, 52}},   {98, {12, kLo}, {52, kHi}},
    {99, {14, kLo}, {44, kHi}},   {100, {kLo, 8}, {kHi, 56}},
};

// Curves, solids and lenses (tools 102-129).
constexpr IconDrag kCurveSolidDrags[] = {
    {102, {6, 6}, {58, 58}},     {103, {6, 6}, {58, 58}},       {104, {8, 6}, {56, 58}},
    {105, {6, 8}, {58, 56}},     {106, {6, 4}, {58, 10}},       {107, {30, 2}, {48, 62}},
    {108, {32, kLo}, {52, kHi}}, {109, {32, 32}, {52, 50}},     {110, {6, 6}, {58, 58}},
    {111, {8, 18}, {56, 46}},    {112, {6, 16}, {58, 46}},      {113, {8, 6}, {56, 56}},
    {114, {kLo, 12}, {kHi, 52}}, {115, {kLo, kLo}, {kHi, kHi}}, {116, {6, 6}, {58, 58}},
    {117, {32, 32}, {58, 40}},   {118, {kLo, kLo}, {kHi, kHi}}, {119, {kLo, kLo}, {kHi, kHi}},
    {126, {16, kLo}, {48, kHi}}, {127, {24, kLo}, {40, kHi}},   {128, {18, kLo}, {46, kHi}},
    {129, {24, kLo}, {40, kHi}},
};

// Scenes (tools 152-164). The people take their size from the drag's height
// alone and stand at its start column.
constexpr IconDrag kSceneDrags[] = {
    {152, {kLo, 8}, {kHi, 56}}, {153, {2, 4}, {14, 11}, true}, {154, {kLo, 14}, {kHi, 50}},
    {155, {1, 26}, {63, 41}},   {156, {2, 16}, {62, 50}},      {157, {26, 2}, {26, 62}},
    {158, {22, 6}, {22, 62}},   {159, {26, 2}, {26, 60}},      {160, {28, 2}, {28, 60}},
    {161, {20, 2}, {20, 62}},   {162, {20, 2}, {20, 62}},      {163, {24, 10}, {24, 58}},
    {164, {20, 2}, {44, 62}},
};

// DragOf searches these tables in this order and stops at the first match, so a tool listed twice
// takes its first drag.
constexpr std::span<const IconDrag> kDragTables[] = {
    kBasicDrags,          kCircuitDrags,    kFieldCellDrags,
    kMeterApparatusDrags, kCurveSolidDrags, kSceneDrags,
};

// Linear search over every table. A tool in none of them is dragged corner to corner between kLo
// and kHi.
IconDrag DragOf(int tool)
{
    for (std::span<const IconDrag> table : kDragTables)
        for (const IconDrag& d : table)
            if (d.tool == tool)
                return d;
    return {tool, {kLo, kLo}, {kHi, kHi}};
}

// Freehand draws one piece per pointer move: a wave of moves.
void DrawFreehandWave(Workspace& ws)
{
    DrawingState& s = ws.state;
    // The start is set once before the loop. Each pass below sets only the end and dispatches,
    // drawing one piece.
    s.StartX = kLo;
    s.StartY = kRenderSide / 2.0f;
    // Twenty-two moves with t from 1/22 up to 1. EndX runs evenly from kLo to kHi, and EndY
    // follows one sine period of height 20 about the middle. Worked example: at i = 11, t is 0.5,
    // so EndX is halfway and sin(π) is about 0, which puts EndY on the middle line.
    for (int i = 1; i <= 22; ++i) {
        const float t = static_cast<float>(i) / 22;
        s.EndX = kLo + t * (kHi - kLo);
        s.EndY = kRenderSide / 2.0f -
                 static_cast<float>(20 * std::sin(static_cast<double>(t) * 2 * 3.1416));
        DispatchFigure(ws);
    }
}

// The figure on a white canvas of side `side`, dragged from `from` to `to`,
// with the picker's start values for the tool.
QImage DrawFigure(int tool, int side, Pt from, Pt to)
{
    // A fresh workspace per picture, so no state carries over from one icon to the next.
    Workspace ws;
    ws.canvas.Resize(side, side);
    ws.state.CurrentTool = static_cast<std::int16_t>(tool);
    // The picker supplies the tool's start values before anything is drawn.
    ws.picker.ApplyTool(tool);
    if (tool == kFreehandTool) {
        DrawFreehandWave(ws);
    } else {
        ws.state.StartX = from.x;
        ws.state.StartY = from.y;
        ws.state.EndX = to.x;
        ws.state.EndY = to.y;
        DispatchFigure(ws);
    }
    // Crops to side × side, since the canvas may be larger than the size asked for.
    return ws.canvas.Image().copy(0, 0, side, side);
}

QImage FigureImage(int tool, int scale)
{
    const IconDrag d = DragOf(tool);
    // Native figures are drawn on a canvas of the minimum side with the drag scaled to the
    // picture. The top-left kIconSide × scale square is then cut out, so nothing is shrunk.
    if (d.native) {
        const QImage drawing =
            DrawFigure(tool, Canvas::kMinSide, d.from * static_cast<float>(scale),
                       d.to * static_cast<float>(scale));
        return WhiteToAlpha(drawing.copy(0, 0, kIconSide * scale, kIconSide * scale));
    }
    const QImage drawing = DrawFigure(tool, kRenderSide, d.from, d.to);
    // Worked example: scale 1 shrinks the large drawing by 4 and scale 2 by 2, both giving a
    // picture of kIconSide × scale.
    return WhiteToAlpha(InkDownscale(drawing, kRenderFactor / scale));
}

QImage PlaceholderImage(int tool, int scale)
{
    QImage image = BlankIconImage(scale);
    QPainter p;
    BeginIconPainter(p, image, scale);
    // Antialiasing is off so the one-pixel frame stays sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 0));
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawRect(QRectF(1, 1, 13, 13));
    p.end();
    const QString digits = QString::number(tool);
    // The number is centred across the picture. For example, digits 7 pixels wide on a side of 16
    // start at column (16 - 7 + 1) / 2 = 5.
    DrawPixelDigits(image, QPoint((kIconSide - PixelDigitsWidth(digits) + 1) / 2, 6), digits, scale,
                    qRgb(0x60, 0x60, 0x60));
    return image;
}

// A rubber block seen from above and in front.
void PaintEraser(QPainter& p)
{
    const QColor outline(0x40, 0x40, 0x40);
    p.setPen(QPen(outline, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(0xF4, 0xA6, 0xB4));
    p.drawPolygon(QPolygonF({{1.5, 7.5}, {5.5, 3.5}, {14.5, 3.5}, {10.5, 7.5}}));
    p.setBrush(QColor(0xE0, 0x70, 0x88));
    p.drawRect(QRectF(1.5, 7.5, 9, 5));
    p.setBrush(QColor(0x3C, 0x5A, 0xB4));
    p.drawPolygon(QPolygonF({{10.5, 7.5}, {14.5, 3.5}, {14.5, 8.5}, {10.5, 12.5}}));
    p.setPen(QPen(QColor(0x3C, 0x5A, 0xB4), 1));
    p.drawLine(QPointF(7.5, 8), QPointF(7.5, 12));
}

// A capital letter beside a text caret.
void PaintTextSign(QPainter& p)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, 11, 16), Qt::AlignCenter, QStringLiteral("A"));
    p.setPen(QPen(QColor(0x20, 0x40, 0xC0), 1));
    p.drawLine(QPointF(12.5, 3), QPointF(12.5, 14));
    p.drawLine(QPointF(11, 2.5), QPointF(14, 2.5));
    p.drawLine(QPointF(11, 14.5), QPointF(14, 14.5));
}

// A tilted pot pouring paint from its lip at the top left.
void PaintPouringPot(QPainter& p)
{
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(QColor(0xB8, 0xB8, 0xC0));
    p.drawPolygon(QPolygonF({{4.5, 4.5}, {11.5, 1.5}, {15.5, 8.5}, {9.5, 13.5}}));
    p.setBrush(QColor(0x20, 0x60, 0xE0));
    p.drawEllipse(QRectF(4, 1.5, 8, 4));
    p.setPen(Qt::NoPen);
    QPainterPath pour;
    pour.moveTo(5, 3);
    pour.cubicTo(1, 4, 1, 9, 2, 13);
    pour.lineTo(4, 13);
    pour.cubicTo(3, 9, 4, 6, 6, 4.5);
    pour.closeSubpath();
    p.drawPath(pour);
    p.drawEllipse(QRectF(0.5, 12.5, 5, 3));
}

QImage SpecialImage(int tool, int scale)
{
    QImage image = BlankIconImage(scale);
    QPainter p;
    BeginIconPainter(p, image, scale);
    // Any tool other than eraser and text gets the pot; through PaletteIconKindOf, only the fill
    // tool reaches that branch.
    if (tool == kEraserTool)
        PaintEraser(p);
    else if (tool == kTextTool)
        PaintTextSign(p);
    else
        PaintPouringPot(p);
    return image;
}

} // namespace

PaletteIconKind PaletteIconKindOf(int tool)
{
    // The hand-painted tools are checked first, before existence and figure lookup.
    if (tool == kEraserTool || tool == kTextTool || tool == kFillTool)
        return PaletteIconKind::Special;
    // Tool 1 counts as existing even if ToolExists says no.
    if (tool != 1 && !ToolExists(tool))
        return PaletteIconKind::None;
    // An existing tool with no figure gets the numbered placeholder.
    return FigureOf(tool) ? PaletteIconKind::Figure : PaletteIconKind::Placeholder;
}

QImage PaletteIconImage(int tool, int scale)
{
    switch (PaletteIconKindOf(tool)) {
    case PaletteIconKind::None:
        return {};
    case PaletteIconKind::Special:
        return SpecialImage(tool, scale);
    case PaletteIconKind::Placeholder:
        return PlaceholderImage(tool, scale);
    case PaletteIconKind::Figure:
        return FigureImage(tool, scale);
    }
    // Reached only if the kind holds a value outside the enum.
    return {};
}

QIcon PaletteIcon(int tool)
{
    if (PaletteIconKindOf(tool) == PaletteIconKind::None)
        return {};
    // TwoScaleIcon calls the lambda with each scale it builds; tools of kind None get a null icon
    // instead.
    return TwoScaleIcon([tool](int scale) { return PaletteIconImage(tool, scale); });
}

} // namespace lanqing
