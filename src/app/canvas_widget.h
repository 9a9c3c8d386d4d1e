#pragma once

#include "app/canvas_overlays.h"
#include "app/canvas_zoom.h"
#include "app/selection_frame.h"
#include "editor/editor.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace lanqing {

// The canvas on screen: the bitmap shown at the view's zoom, the aids over
// it, the pointer and the keys handed to the editor. The editor works in
// canvas pixels only; every screen position is turned into the canvas pixel
// shown under it here, and every canvas area into the screen area showing it.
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

    Zoom CurrentZoom() const { return zoom_; }
    // Shows the canvas at `zoom`; the widget takes the zoomed size.
    void SetZoom(Zoom zoom);
    DeviceScale Scale() const;
    // The canvas pixel under the pointer's hot spot at `at` (widget coordinates).
    Pt CanvasPixelAt(QPointF at) const;
    // The widget area that shows `area` of the canvas, every pixel of it.
    QRect WidgetRectOf(const QRect& area) const;
    // Where the top-left corner of canvas pixel `pixel` shows.
    QPoint WidgetPointOf(QPoint pixel) const;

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
    void SyncSize();
    void SyncPointer();
    void SyncOverlays();
    void UpdateOverlays(const CanvasOverlays& o);
    void CanvasChanged(QRect area);
    void UpdateCanvas(const QRegion& area);
    void PaintZoomed(QPainter& p, const QRegion& region);
    // Device pixels `rows` of the canvas into strip_.
    void PaintStrip(const QRect& rows, DeviceScale s, bool smooth);
    // How far the device pixel grid of the canvas lies from the widget's
    // origin: nothing at a whole device pixel ratio, up to half a device
    // pixel where the ratio is not whole and the widget lies between two.
    QPointF DeviceOffset() const;
    bool Smooth() const { return zoom_ < kActualSize; }

    Editor& editor_;
    SelectionFrame* frame_ = nullptr;
    CanvasOverlays overlays_;
    CanvasPointer pointer_ = CanvasPointer::Arrow;
    Zoom pointerZoom_ = kActualSize; // the zoom the eraser's pointer was made for
    bool keepSelection_ = false;
    Zoom zoom_ = kActualSize;
    // At zooms above 100 % the canvas as the screen shows it, so that only
    // the pixels that changed are painted again (see CanvasChanged).
    QImage shown_;
    QImage strip_; // kept from paint to paint
};

} // namespace lanqing
