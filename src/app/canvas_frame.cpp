#include "app/canvas_frame.h"

#include "app/canvas_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace lanqing {

namespace {

QPoint PixelOf(const QMouseEvent* e)
{
    return {static_cast<int>(std::floor(e->position().x())),
            static_cast<int>(std::floor(e->position().y()))};
}

// The frame's inside. A click beside the canvas takes the focus from it, as
// another control would; taken here rather than by a focus policy, so that
// the platform does not hand it on to a click on the selection frame.
class FrameClient : public QWidget
{
  public:
    using QWidget::QWidget;

  protected:
    void mousePressEvent(QMouseEvent*) override { setFocus(Qt::MouseFocusReason); }
};

} // namespace

ResizeHandle::ResizeHandle(Edge edge, QWidget* parent) : QWidget(parent), edge_(edge)
{
    static const char* const kNames[] = {"RL", "UD", "RLUD"};
    setObjectName(QString::fromLatin1(kNames[static_cast<int>(edge)]));
    resize(kSide, kSide);
    switch (edge) {
    case Edge::Right:
        setCursor(Qt::SizeHorCursor);
        break;
    case Edge::Bottom:
        setCursor(Qt::SizeVerCursor);
        break;
    case Edge::Corner:
        setCursor(Qt::SizeFDiagCursor);
        break;
    }
    hide();
}

void ResizeHandle::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), palette().color(QPalette::WindowText));
}

void ResizeHandle::mousePressEvent(QMouseEvent* event)
{
    grab_ = PixelOf(event);
    emit grabbed();
}

void ResizeHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint d = PixelOf(event) - grab_;
    emit dragged(edge_ == Edge::Bottom ? 0 : d.x(), edge_ == Edge::Right ? 0 : d.y());
}

CanvasFrame::CanvasFrame(Editor& editor, QWidget* parent) : QFrame(parent), editor_(editor)
{
    setObjectName(QStringLiteral("F_PIC"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    client_ = new FrameClient(this);
    // A darker ground than the window's shows where the white canvas ends.
    client_->setBackgroundRole(QPalette::Mid);
    client_->setAutoFillBackground(true);
    canvas_ = new CanvasWidget(editor_, client_);
    canvas_->installEventFilter(this);

    const ResizeHandle::Edge edges[] = {ResizeHandle::Edge::Right, ResizeHandle::Edge::Bottom,
                                        ResizeHandle::Edge::Corner};
    for (int i = 0; i < 3; ++i) {
        handles_[i] = new ResizeHandle(edges[i], client_);
        connect(handles_[i], &ResizeHandle::grabbed, this, [this] { SetHandlesVisible(true); });
        connect(handles_[i], &ResizeHandle::dragged, this, &CanvasFrame::DragHandle);
    }

    hscr_ = new QScrollBar(Qt::Horizontal, client_);
    hscr_->setObjectName(QStringLiteral("HScr"));
    vscr_ = new QScrollBar(Qt::Vertical, client_);
    vscr_->setObjectName(QStringLiteral("VScr"));
    for (QScrollBar* bar : {hscr_, vscr_}) {
        bar->setSingleStep(5);
        bar->setPageStep(50);
        bar->setRange(0, 0);
        bar->setEnabled(false);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            canvas_->move(-hscr_->value(), -vscr_->value());
            if (HandlesVisible())
                PlaceResizeHandles();
        });
    }

    connect(canvas_, &CanvasWidget::resized, this, [this] {
        UpdateScrollBars();
        if (HandlesVisible())
            PlaceResizeHandles();
    });
    connect(canvas_, &CanvasWidget::focusGained, this, &CanvasFrame::CanvasFocusGained);
    connect(canvas_, &CanvasWidget::focusLost, this, [this] { SetHandlesVisible(false); });
}

void CanvasFrame::Sync()
{
    canvas_->Sync();
}

void CanvasFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect inner = contentsRect();
    client_->setGeometry(inner);
    const int t = kScrollBarThickness;
    vscr_->setGeometry(inner.width() - t, -1, t, inner.height() - t);
    hscr_->setGeometry(0, inner.height() - t, inner.width(), t);
    UpdateScrollBars();
}

int CanvasFrame::WheelStep()
{
    constexpr int kLinePixels = 20;
    return QApplication::wheelScrollLines() * kLinePixels;
}

void CanvasFrame::wheelEvent(QWheelEvent* event)
{
    Wheel(event, client_->mapFrom(this, event->position()));
}

void CanvasFrame::Wheel(QWheelEvent* event, QPointF at)
{
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        // A touchpad turns in small amounts: a step once they add up to a notch.
        constexpr int kNotch = 120;
        wheelZoom_ += event->angleDelta().y();
        for (; wheelZoom_ >= kNotch; wheelZoom_ -= kNotch)
            ZoomAround(ZoomedIn(CurrentZoom(), Ratio()), at);
        for (; wheelZoom_ <= -kNotch; wheelZoom_ += kNotch)
            ZoomAround(ZoomedOut(CurrentZoom(), Ratio()), at);
        return;
    }
    // A touchpad reports pixels; a wheel reports notches of 120.
    QPoint d = event->pixelDelta();
    if (d.isNull())
        d = event->angleDelta() * WheelStep() / 120;
    if ((event->modifiers() & Qt::ShiftModifier) && d.x() == 0)
        d = QPoint(d.y(), 0);
    if (d.isNull()) {
        event->ignore();
        return;
    }
    if (d.x() != 0 && hscr_->isEnabled())
        hscr_->setValue(hscr_->value() - d.x());
    if (d.y() != 0 && vscr_->isEnabled())
        vscr_->setValue(vscr_->value() - d.y());
}

bool CanvasFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == canvas_ && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        Wheel(wheel, canvas_->mapTo(client_, wheel->position()));
        return event->isAccepted();
    }
    return QFrame::eventFilter(watched, event);
}

// The bars let the canvas move when it does not fit the frame, measured by
// the frame's outer size less the other bar.
void CanvasFrame::UpdateScrollBars()
{
    const int t = kScrollBarThickness;
    const QSize canvas = canvas_->size();
    const bool wide = width() - t < canvas.width();
    hscr_->setRange(0, wide ? canvas.width() - width() + t + kScrollSlack : 0);
    hscr_->setEnabled(wide);
    const bool tall = height() - t < canvas.height();
    vscr_->setRange(0, tall ? canvas.height() - height() + t + kScrollSlack : 0);
    vscr_->setEnabled(tall);
    canvas_->move(-hscr_->value(), -vscr_->value());
}

void CanvasFrame::PlaceResizeHandles()
{
    const QRect c = canvas_->geometry();
    const int right = c.x() + c.width();
    const int bottom = c.y() + c.height();
    handles_[0]->move(right, bottom / 2);
    handles_[1]->move(right / 2, bottom);
    handles_[2]->move(right, bottom);
}

void CanvasFrame::SetHandlesVisible(bool visible)
{
    if (visible)
        PlaceResizeHandles();
    for (ResizeHandle* h : handles_)
        h->setVisible(visible);
}

bool CanvasFrame::HandlesVisible() const
{
    return !handles_[0]->isHidden();
}

void CanvasFrame::DragHandle(int dx, int dy)
{
    // The pointer moved on the screen; the edge moves by the canvas pixels
    // that covers at the zoom, so that it stays under the pointer.
    const double zoom = CurrentZoom().Factor();
    dx = static_cast<int>(std::lround(dx / zoom));
    dy = static_cast<int>(std::lround(dy / zoom));
    if (dx == 0 && dy == 0)
        return;
    // Sizes below the least one are the core's to correct; a pasted picture
    // may have made the canvas larger than the handles would.
    const QSize canvas = editor_.CanvasImage().size();
    auto limit = [](int now, int wanted) {
        return std::min(wanted, std::max(now, kMaxCanvasSide));
    };
    editor_.ResizeCanvas(limit(canvas.width(), canvas.width() + dx),
                         limit(canvas.height(), canvas.height() + dy));
}

void CanvasFrame::CanvasFocusGained(bool endsSelection)
{
    if (HandlesVisible())
        return;
    SetHandlesVisible(true);
    if (endsSelection)
        editor_.CanvasFocusGained();
}

Zoom CanvasFrame::CurrentZoom() const
{
    return canvas_->CurrentZoom();
}

DeviceRatio CanvasFrame::Ratio() const
{
    return DeviceRatio::Of(devicePixelRatioF());
}

// The middle of the part of the frame the scroll bars leave.
QPointF CanvasFrame::Middle() const
{
    const int t = kScrollBarThickness;
    return {(client_->width() - t) / 2.0, (client_->height() - t) / 2.0};
}

void CanvasFrame::ZoomIn()
{
    ZoomAround(ZoomedIn(CurrentZoom(), Ratio()), Middle());
}

void CanvasFrame::ZoomOut()
{
    ZoomAround(ZoomedOut(CurrentZoom(), Ratio()), Middle());
}

void CanvasFrame::ZoomToActualSize()
{
    ZoomAround(kActualSize, Middle());
}

void CanvasFrame::ZoomToFit()
{
    const int t = kScrollBarThickness;
    ZoomAround(FitZoom(editor_.CanvasImage().size(), QSize(width() - t, height() - t), Ratio()),
               Middle());
}

void CanvasFrame::ZoomAround(Zoom zoom, QPointF anchor)
{
    zoom = std::clamp(zoom, kLeastZoom, kMostZoom);
    const Zoom old = CurrentZoom();
    if (zoom != old) {
        const QPoint scroll(hscr_->value(), vscr_->value());
        // Below 100 % a screen pixel holds several canvas pixels: zooming on
        // at the same place goes on from the pixel the first step kept, so
        // that steps out and back in do not drift.
        if (!kept_ || kept_->anchor != anchor || kept_->scroll != scroll) {
            const QPointF inCanvas = anchor - QPointF(canvas_->pos());
            kept_ = KeptPoint{anchor, scroll, inCanvas / old.Factor(),
                              canvas_->CanvasPixelAt(inCanvas)};
        }
        const QPointF at = kept_->point * zoom.Factor();
        canvas_->SetZoom(zoom);
        hscr_->setValue(static_cast<int>(std::lround(at.x() - anchor.x())));
        vscr_->setValue(static_cast<int>(std::lround(at.y() - anchor.y())));
        // Rounding may have left the neighbour there; a screen pixel or
        // two further puts the pixel itself back.
        KeepPixelAt(anchor, kept_->pixel);
        kept_->scroll = QPoint(hscr_->value(), vscr_->value());
    }
    ReportZoom();
}

// Below 100 % the screen pixel at the anchor shows several canvas pixels;
// the pixel is kept when it is among them.
void CanvasFrame::KeepPixelAt(QPointF anchor, Pt pixel)
{
    for (QScrollBar* bar : {hscr_, vscr_}) {
        const bool across = bar == hscr_;
        const QPointF next = across ? QPointF(1, 0) : QPointF(0, 1);
        auto coordinate = [across](Pt p) { return across ? p.x : p.y; };
        const float wanted = coordinate(pixel);
        for (int tries = 0; tries < 4; ++tries) {
            const QPointF at = anchor - QPointF(canvas_->pos());
            const float shown = coordinate(canvas_->CanvasPixelAt(at));
            const float beyond = std::max(coordinate(canvas_->CanvasPixelAt(at + next)), shown + 1);
            if (shown <= wanted && wanted < beyond)
                break;
            const int before = bar->value();
            bar->setValue(before + (shown < wanted ? 1 : -1));
            if (bar->value() == before)
                break;
        }
    }
}

void CanvasFrame::ReportZoom()
{
    const Zoom zoom = CurrentZoom();
    const DeviceRatio ratio = Ratio();
    editor_.ZoomChanged(ZoomedIn(zoom, ratio) == zoom, ZoomedOut(zoom, ratio) == zoom,
                        kGridZoom <= zoom);
    emit zoomChanged(zoom);
}

} // namespace lanqing
