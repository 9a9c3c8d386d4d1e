#pragma once

namespace lanqing {

struct Workspace;

// A click on palette button b (1..50): its pressed state toggles, then the
// tool choice runs.
void ClickToolButton(Workspace& ws, int button);
// The tool choice proper, with the clicked button's pressed state already toggled.
void SelectTool(Workspace& ws, int button);
void SelectPalette(Workspace& ws, int palette);
// Choose tool n as a user would: show its palette if another one is shown,
// then click its button (twice when it is already pressed, so that the tool
// is chosen afresh with its picker start values). Tool 0 chooses none.
void ChooseTool(Workspace& ws, int tool);

} // namespace lanqing
