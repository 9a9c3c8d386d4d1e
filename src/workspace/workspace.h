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
    // The canvas backup: a bitmap of its own that previews, block moves and
    // the text window redraw from (see workspace/backup.h).
    QImage Img_Copy;
    QRect BackupStale;       // where the canvas may differ from the backup
    QRect Uncommitted;       // where the canvas may differ from the last history step
    bool BackupHeld = false; // a selected or pasted block redraws from the backup
    QRect BackupPatchRect;   // the last step's pixels where a held backup departs from them
    QImage BackupPatch;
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

    Workspace()
    {
        state.PenWidth = 1;
        Img_Copy = canvas.Image().copy();
    }
};

} // namespace lanqing
