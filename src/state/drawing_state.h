#pragma once

#include <cstdint>

namespace lanqing {

// Colours are 0x00BBGGRR: red in bits 0-7, green in 8-15, blue in 16-23.
using Colour = std::uint32_t;
constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kBlack = 0x00000000;
// What a pixel read outside the bitmap returns.
constexpr Colour kInvalidColour = 0xFFFFFFFF;

// The values the canvas handlers, the dispatcher, the figures and the smooth
// kernel share. One instance lives in the editor for the whole run; figures
// read it through their Figure bundle and keep nothing of their own between calls.
struct DrawingState
{
    std::int16_t CurrentTool = 0;
    std::int16_t CurrentPalette = 0;

    float StartX = 0, StartY = 0;
    float EndX = 0, EndY = 0;
    float DeltaX = 0, DeltaY = 0;

    bool IsDrawing = false;
    bool ImageChanged = false;

    std::int16_t PenStyle = 0;
    std::int16_t PenWidth = 1; // start-up sets 1

    bool BlockLifted = false;
    bool BlockMoved = false;
    bool CtrlHeld = false;
    bool BlockDragging = false;

    double RotationAngle = 0;
};

// Tools the pointer handling treats on their own paths.
constexpr int kSelectionTool = 1;
constexpr int kEraserTool = 2;
constexpr int kTextTool = 3;
constexpr int kFreehandTool = 4;
constexpr int kFillTool = 24;

constexpr int kButtonsPerPalette = 50;
constexpr int kPaletteCount = 4;

// Tool number of a palette button. Button 1 is the rectangle selection in every
// palette, so 51, 101 and 151 become 1.
constexpr int ToolNumber(int button, int palette)
{
    const int tool = button + kButtonsPerPalette * palette;
    return (tool == 51 || tool == 101 || tool == 151) ? 1 : tool;
}

// Button that shows a tool: n mod 50, or 50 for a multiple of 50.
constexpr int ButtonOfTool(int tool)
{
    const int b = tool % kButtonsPerPalette;
    return b == 0 ? kButtonsPerPalette : b;
}

// The palette a tool lives in; tool 1 is taken as palette 0's.
constexpr int PaletteOfTool(int tool)
{
    return tool <= 0 ? 0 : (tool - 1) / kButtonsPerPalette;
}

} // namespace lanqing
