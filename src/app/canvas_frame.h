#pragma once

#include "app/canvas_zoom.h"
#include "editor/editor.h"

#include <QFrame>

#include <array>
#include <optional>

class QScrollBar;

namespace lanqing {

class CanvasWidget;

// A small square at the canvas's right edge, bottom edge or bottom-right
// corner; dragging it drags that edge.
class ResizeHandle : public QWidget
{
    Q_OBJECT

  public:
    enum class Edge
    {
        Right,
        Bottom,
        Corner
    };
    static constexpr int kSide = 5;

    ResizeHandle(Edge edge, QWidget* parent);

  signals:
    void grabbed();
    // The pointer, held down, moved this far from the grab point.
    void dragged(int dx, int dy);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    Edge edge_;
    QPoint grab_;
};

// The canvas frame: the canvas, which may be larger than the frame and is
// then moved by two scroll bars, and the three resize handles that show
// while the canvas has the keyboard focus.
class CanvasFrame : public QFrame
{
    Q_OBJECT

  public:
    static constexpr int kScrollBarThickness = 17;
    // Room the scroll bars give beyond the canvas edge, so that the handles
    // there can be reached.
    static constexpr int kScrollSlack = 10;
    // The handles stop here: a canvas this large already costs hundreds of megabytes.
    static constexpr int kMaxCanvasSide = 8000;

    CanvasFrame(Editor& editor, QWidget* parent);

    CanvasWidget* Canvas() const { return canvas_; }
    void Sync();

    // Screen pixels one notch of the mouse wheel scrolls.
    static int WheelStep();

    // The view's zoom. The menu's steps keep the middle of the frame where it
    // is; ZoomAround keeps the canvas pixel at `anchor` (in the frame's
    // inside) under it, as Ctrl with the wheel does around the pointer.
    Zoom CurrentZoom() const;
    void ZoomIn();
    void ZoomOut();
    void ZoomToActualSize();
    void ZoomToFit();
    void ZoomAround(Zoom zoom, QPointF anchor);

  signals:
    void zoomChanged(Zoom zoom);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // The wheel scrolls the canvas up and down; with Shift, or a sideways
    // wheel, left and right; with Ctrl it zooms around the pointer.
    void wheelEvent(QWheelEvent* event) override;
    // Wheel events over the canvas come here before the canvas sees them.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Wheel(QWheelEvent* event, QPointF at);
    QPointF Middle() const;
    DeviceRatio Ratio() const;
    void KeepPixelAt(QPointF anchor, Pt pixel);
    void ReportZoom();
    void UpdateScrollBars();
    void PlaceResizeHandles();
    void SetHandlesVisible(bool visible);
    bool HandlesVisible() const;
    void DragHandle(int dx, int dy);
    void CanvasFocusGained(bool endsSelection);

    Editor& editor_;
    QWidget* client_ = nullptr;
    CanvasWidget* canvas_ = nullptr;
    QScrollBar* hscr_ = nullptr;
    QScrollBar* vscr_ = nullptr;
    std::array<ResizeHandle*, 3> handles_{};
    int wheelZoom_ = 0; // wheel turns towards the next zoom step, in eighths of a degree
    // The canvas point the last zoom kept at its anchor, and the scroll it left.
    struct KeptPoint
    {
        QPointF anchor;
        QPoint scroll;
        QPointF point; // canvas pixels, with the fraction within the pixel
        Pt pixel;
    };
    std::optional<KeptPoint> kept_;
};

} // namespace lanqing
