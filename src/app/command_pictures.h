#pragma once

class QPainter;

namespace lanqing {

// Pictures of the commands, drawn in a 16 x 16 unit square; lines lie on
// pixel centres so that both scales stay sharp.
void PaintNew(QPainter& p);
void PaintOpen(QPainter& p);
void PaintSave(QPainter& p);
void PaintSaveAs(QPainter& p);
void PaintPrinter(QPainter& p);
void PaintPrintPreview(QPainter& p);
void PaintUndo(QPainter& p);
void PaintRedo(QPainter& p);
void PaintCopy(QPainter& p);
void PaintPaste(QPainter& p);
void PaintCut(QPainter& p);
void PaintDelete(QPainter& p);
void PaintFlipH(QPainter& p);
void PaintFlipV(QPainter& p);
void PaintTurnCw(QPainter& p);
void PaintTurnCcw(QPainter& p);
void PaintGuides(QPainter& p);
void PaintHatch(QPainter& p);
void PaintColours(QPainter& p);
void PaintIncline(QPainter& p);
void PaintCircuit(QPainter& p);
void PaintCube(QPainter& p);
void PaintCar(QPainter& p);
void PaintFontSign(QPainter& p);
void PaintHelpSign(QPainter& p);
void PaintAboutSign(QPainter& p);
void PaintEnvelope(QPainter& p);
void PaintGlobe(QPainter& p);
void PaintBubble(QPainter& p);
void PaintMonitor(QPainter& p);
void PaintCanvasSize(QPainter& p);
void PaintExit(QPainter& p);
// The view's commands.
void PaintZoomIn(QPainter& p);
void PaintZoomOut(QPainter& p);
void PaintActualSize(QPainter& p);
void PaintFitWindow(QPainter& p);
void PaintPixelGrid(QPainter& p);
void PaintStepList(QPainter& p);

} // namespace lanqing
