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
    // A touchpad reports pixels; a wheel reports notches of 120.
    QPoint d = event->pixelDelta();
    if (d.isNull())
        d = event->angleDelta() * WheelStep() / 120;
    if ((event->modifiers() & Qt::ShiftModifier) && d.x() == 0)
        d = QPoint(d.y(), 0);
    if (d.isNull() || (event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    if (d.x() != 0 && hscr_->isEnabled())
        hscr_->setValue(hscr_->value() - d.x());
    if (d.y() != 0 && vscr_->isEnabled())
        vscr_->setValue(vscr_->value() - d.y());
    event->accept();
}

bool CanvasFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == canvas_ && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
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
    // Sizes below the least one are the core's to correct; a pasted picture
    // may have made the canvas larger than the handles would.
    const QSize canvas = canvas_->size();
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

} // namespace lanqing
