#pragma once

namespace lanqing {

struct Workspace;

// The twelve rotation commands (flips and turns) on or off together.
void EnableRotationItems(Workspace& ws, bool enable);
// Rotation buffers for a new selection (enable) or the rotation commands off.
void PrepareRotation(Workspace& ws, bool enable);
// The shown block becomes the rotation source, turned by 0 degrees so far.
void SetRotationSource(Workspace& ws);

// Renders the source into the square Rot at RotationAngle: every pixel of the
// square takes the source pixel nearest to its position turned back by the
// angle, so repeated turns never blur.
void RenderRotation(Workspace& ws);
// Rot onto the canvas as the new block, centred where the block was selected
// or, once moved, at the frame's top-left corner.
void CommitRotation(Workspace& ws);
// Adds the angle (degrees, clockwise positive), renders and commits. False,
// with nothing changed, when the turned square would be larger than a canvas
// may be.
bool TurnBlock(Workspace& ws, int degrees);
// Mirrors the shown block and the rotation source; only with a visible frame.
void FlipBlock(Workspace& ws, bool horizontal);

} // namespace lanqing
