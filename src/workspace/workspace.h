#pragma once

#include "raster/canvas.h"
#include "state/drawing_state.h"
#include "workspace/commands.h"
#include "workspace/picker.h"
#include "workspace/picture_format.h"
#include "workspace/selection_state.h"
#include "workspace/text_state.h"

#include <QImage>
#include <QString>

#include <array>
#include <optional>

namespace lanqing {

enum class CanvasPointer
{
    Arrow,
    Crosshair,
    IBeam,
    Eraser,
    Fill
};

inline const QString kStartCaption = QStringLiteral("岚青（2.00）");
inline const QString kCanvasTooltip =
    QStringLiteral("选取作图功能并设定颜色、线型及填充模式后在此按下鼠标左键拖动作图");

// Everything the drawing core keeps: the shared state, the canvas and its
// backup, the picker, the command states, the selection and the text window's
// model. The editor owns one; the modules of the core work on it.
struct Workspace
{
    DrawingState state;
    Canvas canvas;
    QImage Img_Copy;                // the canvas backup: what previews and block moves redraw from
    QImage UndoPicture;             // what Undo brings back: the canvas before the latest change
    QImage UndoSnapshot;            // the canvas the latest Undo replaced: what Redo brings back
    bool UndoEndsSelection = false; // the latest change was an action on the selected block
    bool WritesUndoFile = true;     // a replay leaves the user's undo file alone
    Picker picker;
    CommandStates commands;
    SelectionState selection;
    TextToolState text;

    QString caption = kStartCaption;
    // The file the picture was last saved to or opened from, and its format
    // when it is one the program writes: Save writes there again unasked.
    QString documentFile;
    std::optional<PictureFormat> documentFormat;
    QString DxLabel, DyLabel;
    float guideX = 0, guideY = 0; // where the guides cross while they are shown

    // Palette toolbar: pressed state of buttons 1..50 (index 0 unused).
    std::array<bool, 51> buttonPressed{};
    CanvasPointer pointer = CanvasPointer::Arrow;
    QString canvasTooltip = kCanvasTooltip;
    int lineStyleButton = 4;      // solid, 1 pixel
    int fillStyleButton = 2;      // transparent
    Colour sampleColour = kBlack; // the colour palette's "当前" sample

    Workspace() { state.PenWidth = 1; }
};

} // namespace lanqing
