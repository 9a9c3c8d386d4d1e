#pragma once

#include "editor/editor.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace lanqing {

// The drawing aids that lie over the canvas on screen only: the guide lines
// crossing at the pointer and the background hatch.
struct CanvasOverlays
{
    bool guides = false;
    QPoint guide; // where the vertical and the horizontal guide lie
    bool hatch = false;
    QRect hatchArea; // canvas pixels; sized when the hatch was switched on
};

// What the screen shows of `area` of the canvas: a copy of its pixels with
// the aids drawn over them. Each aid pixel becomes the inverse of the
// exclusive-or of the aid's colour and the pixel below: the magenta guides
// show magenta over white and green over black, the grey hatch light grey
// over white and near-black over black. The canvas itself is not touched.
QImage ScreenImage(const QImage& canvas, const QRect& area, const CanvasOverlays& overlays);

// Whether a guide pixel at this distance along the line is painted (dotted).
bool GuideDotOn(int position);

// The selection frame: an empty, transparent widget over the selected block
// that marks its place and catches the mouse for dragging the block.
class SelectionFrame : public QWidget
{
    Q_OBJECT

  public:
    SelectionFrame(Editor& editor, QWidget* canvas);
    void Sync(const SelectionState& selection);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Pt CanvasPoint(const QMouseEvent* event) const;

    Editor& editor_;
    bool border_ = false;
};

// The canvas on screen: the bitmap shown one canvas pixel per logical pixel,
// the aids over it, the pointer and the keys handed to the editor.
class CanvasWidget : public QWidget
{
    Q_OBJECT

  public:
    CanvasWidget(Editor& editor, QWidget* parent);

    // Size, pointer, tooltip, selection frame and aids from the editor.
    void Sync();
    const CanvasOverlays& Overlays() const { return overlays_; }
    // The focus for a press on the selection frame: the keys reach the
    // canvas, and the selection stays.
    void TakeFocusKeepingSelection();

  signals:
    // The canvas got the keyboard focus; whether that ends a selection.
    void focusGained(bool endsSelection);
    void focusLost();
    void pressed();
    void resized();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void SyncPointer();
    void SyncOverlays();
    void UpdateOverlays(const CanvasOverlays& o);

    Editor& editor_;
    SelectionFrame* frame_ = nullptr;
    CanvasOverlays overlays_;
    CanvasPointer pointer_ = CanvasPointer::Arrow;
    bool keepSelection_ = false;
};

} // namespace lanqing
