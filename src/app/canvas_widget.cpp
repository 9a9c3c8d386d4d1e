#include "app/canvas_widget.h"

#include "app/icons.h"
#include "app/zoomed_pixels.h"
#include "interaction/tool_catalog.h"
#include "raster/canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace lanqing {

namespace {

// Canvases up to this many pixels keep the copy that lets a zoomed view paint
// only what changed; beyond it the copy would cost more memory than it saves time.
constexpr qint64 kMostShownPixels = qint64(16) << 20;

Key KeyOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Delete:
        return Key::Delete;
    case Qt::Key_Backspace:
        return Key::Backspace;
    case Qt::Key_Control:
        return Key::Ctrl;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        // The keypad's decimal key gives a point or a comma by keyboard layout.
        return (e->modifiers() & Qt::KeypadModifier) ? Key::Decimal : Key::Other;
    default:
        return Key::Other;
    }
}

// A pop-up menu takes the focus while it is open and gives it back; that is
// no turn of the user to another control, and must not end a selection.
bool ChosenByUser(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason;
}

// The device pixel holding a logical position; the small allowance keeps a
// position that came from a whole device pixel on it.
std::int64_t DevicePixel(double logical, double ratio, double offset)
{
    return static_cast<std::int64_t>(std::floor(logical * ratio - offset + 1e-6));
}

} // namespace

CanvasWidget::CanvasWidget(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("Draw_PIC"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The canvas takes the focus on its own click (mousePressEvent) and the
    // selection frame gives it the focus in another way; a policy would let
    // the platform give it first, the same for both.
    setFocusPolicy(Qt::NoFocus);
    frame_ = new SelectionFrame(editor_, this);
    connect(&editor_, &Editor::canvasChanged, this, &CanvasWidget::CanvasChanged);
    setToolTip(editor_.ws().canvasTooltip);
    Sync();
}

void CanvasWidget::Sync()
{
    const Workspace& ws = editor_.ws();
    SyncSize();
    SyncPointer();
    if (toolTip() != ws.canvasTooltip)
        setToolTip(ws.canvasTooltip);
    const SelectionState& sel = ws.selection;
    const QRect block(RoundHalfEven(sel.FrameLeft), RoundHalfEven(sel.FrameTop),
                      RoundHalfEven(sel.FrameWidth), RoundHalfEven(sel.FrameHeight));
    const QPoint end = WidgetPointOf(block.topLeft() + QPoint(block.width(), block.height()));
    frame_->Sync(sel, QRect(WidgetPointOf(block.topLeft()), end - QPoint(1, 1)));
    SyncOverlays();
}

void CanvasWidget::SyncSize()
{
    const QSize canvas = editor_.CanvasImage().size();
    const QSize size(ZoomedSide(canvas.width(), zoom_), ZoomedSide(canvas.height(), zoom_));
    if (this->size() != size) {
        resize(size);
        emit resized();
    }
}

void CanvasWidget::SetZoom(Zoom zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    update();
    Sync();
}

DeviceScale CanvasWidget::Scale() const
{
    return DeviceScale::Of(zoom_, DeviceRatio::Of(devicePixelRatioF()));
}

QPointF CanvasWidget::DeviceOffset() const
{
    const double ratio = devicePixelRatioF();
    if (ratio == std::floor(ratio))
        return {};
    const QPointF at = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
    return {std::round(at.x()) - at.x(), std::round(at.y()) - at.y()};
}

Pt CanvasWidget::CanvasPixelAt(QPointF at) const
{
    const double ratio = devicePixelRatioF();
    const QPointF offset = DeviceOffset();
    const DeviceScale s = Scale();
    return {static_cast<float>(s.CanvasAt(DevicePixel(at.x(), ratio, offset.x()))),
            static_cast<float>(s.CanvasAt(DevicePixel(at.y(), ratio, offset.y())))};
}

QRect CanvasWidget::WidgetRectOf(const QRect& area) const
{
    if (area.isEmpty())
        return {};
    const double ratio = devicePixelRatioF();
    const QPointF offset = DeviceOffset();
    const DeviceScale s = Scale();
    auto from = [&](int canvas, double o) {
        return static_cast<int>(std::floor((double(s.DeviceHolding(canvas)) + o) / ratio));
    };
    auto to = [&](int canvasEnd, double o) {
        return static_cast<int>(std::ceil((double(s.DeviceAt(canvasEnd)) + o) / ratio));
    };
    const QPoint topLeft(from(area.left(), offset.x()), from(area.top(), offset.y()));
    const QPoint end(to(area.right() + 1, offset.x()), to(area.bottom() + 1, offset.y()));
    return QRect(topLeft, end - QPoint(1, 1));
}

QPoint CanvasWidget::WidgetPointOf(QPoint pixel) const
{
    const double ratio = devicePixelRatioF();
    const QPointF offset = DeviceOffset();
    const DeviceScale s = Scale();
    return {static_cast<int>(std::ceil((double(s.DeviceAt(pixel.x())) + offset.x()) / ratio)),
            static_cast<int>(std::ceil((double(s.DeviceAt(pixel.y())) + offset.y()) / ratio))};
}

void CanvasWidget::SyncPointer()
{
    const CanvasPointer pointer = editor_.ws().pointer;
    if (pointer == pointer_ && zoom_ == pointerZoom_)
        return;
    pointer_ = pointer;
    pointerZoom_ = zoom_;
    switch (pointer) {
    case CanvasPointer::Arrow:
        setCursor(Qt::ArrowCursor);
        break;
    case CanvasPointer::Crosshair:
        setCursor(Qt::CrossCursor);
        break;
    case CanvasPointer::IBeam:
        setCursor(Qt::IBeamCursor);
        break;
    case CanvasPointer::Eraser:
        // The square the eraser takes, at least a few screen pixels across.
        setCursor(EraserCursor(std::max(3, ZoomedSide(kEraserSide, zoom_))));
        break;
    case CanvasPointer::Fill:
        setCursor(FillCursor());
        break;
    }
}

void CanvasWidget::SyncOverlays()
{
    const Workspace& ws = editor_.ws();
    CanvasOverlays o = overlays_;
    o.guides = ws.commands.Checked(Command::Guides);
    o.guide = QPoint(RoundHalfEven(ws.guideX), RoundHalfEven(ws.guideY));
    o.hatch = ws.commands.Checked(Command::Hatch);
    // The hatch takes the canvas size when it is switched on and keeps it.
    if (o.hatch && !overlays_.hatch)
        o.hatchArea = QRect(QPoint(0, 0), editor_.CanvasImage().size());
    o.grid = ws.commands.Checked(Command::PixelGrid) && kGridZoom <= zoom_;
    UpdateOverlays(o);
}

void CanvasWidget::UpdateOverlays(const CanvasOverlays& o)
{
    const CanvasOverlays old = overlays_;
    overlays_ = o;
    const QSize canvas = editor_.CanvasImage().size();
    if (old.hatch != o.hatch)
        UpdateCanvas(o.hatch ? o.hatchArea : old.hatchArea);
    if (old.guides != o.guides || (o.guides && old.guide != o.guide)) {
        if (old.guides)
            UpdateCanvas(GuideLines(old.guide, canvas));
        if (o.guides)
            UpdateCanvas(GuideLines(o.guide, canvas));
    }
    if (old.grid != o.grid)
        update();
}

// Above 100 % a canvas pixel is many screen pixels: where a figure's preview
// moves, the rectangle the editor reports is mostly pixels that stay, and
// only those that changed are painted again. The copy of what the screen
// shows is made at the first change above 100 % and then kept up at every
// zoom, so that zooming in again does not copy the whole canvas.
void CanvasWidget::CanvasChanged(QRect area)
{
    const QImage& canvas = editor_.CanvasImage();
    area &= canvas.rect();
    const bool sameSize = shown_.size() == canvas.size();
    if (kActualSize < zoom_ && !sameSize &&
        qint64(canvas.width()) * canvas.height() <= kMostShownPixels) {
        shown_ = canvas.copy();
        UpdateCanvas(area);
        return;
    }
    if (!sameSize) {
        shown_ = QImage();
        UpdateCanvas(area);
        return;
    }
    const QRegion changed = TakeChangedPixels(shown_, canvas, area);
    UpdateCanvas(kActualSize < zoom_ ? changed : QRegion(area));
}

void CanvasWidget::UpdateCanvas(const QRegion& area)
{
    if (zoom_ == kActualSize && devicePixelRatioF() == 1) {
        update(area);
        return;
    }
    // One update for all: each one on its own would join the window's dirty
    // region anew.
    std::vector<QRect> rects;
    rects.reserve(std::size_t(area.rectCount()));
    for (const QRect& r : area)
        rects.push_back(WidgetRectOf(r));
    QRegion shown;
    shown.setRects(rects.data(), int(rects.size()));
    update(shown);
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    PaintZoomed(p, event->region());
}

// The zoomed canvas is built device pixel by device pixel and put on the
// screen unscaled, so that what shows at a device pixel is exactly what a
// pointer there means (CanvasPixelAt). It is built a strip of rows at a time
// in one kept picture: a whole screen of fresh memory costs more than the
// building itself.
void CanvasWidget::PaintZoomed(QPainter& p, const QRegion& region)
{
    constexpr int kStripRows = 64;
    const QImage& canvas = editor_.CanvasImage();
    const double ratio = devicePixelRatioF();
    const DeviceScale s = Scale();
    const bool smooth = Smooth();
    const bool plain = !overlays_.guides && !overlays_.hatch && !overlays_.grid;
    const QTransform device = p.deviceTransform();
    const QPointF offset(std::round(device.dx()) - device.dx(),
                         std::round(device.dy()) - device.dy());
    const QRect extent(0, 0, int(s.DeviceAt(canvas.width())), int(s.DeviceAt(canvas.height())));
    // From here on the painter counts device pixels from where the canvas starts.
    p.setWorldTransform(
        QTransform::fromScale(1 / ratio, 1 / ratio).translate(offset.x(), offset.y()));
    for (const QRect& r : region) {
        const QRect wanted(QPoint(int(std::floor(r.left() * ratio - offset.x())),
                                  int(std::floor(r.top() * ratio - offset.y()))),
                           QPoint(int(std::ceil((r.right() + 1) * ratio - offset.x())) - 1,
                                  int(std::ceil((r.bottom() + 1) * ratio - offset.y())) - 1));
        const QRect shown = wanted & extent;
        if (shown != wanted)
            p.fillRect(wanted, palette().color(QPalette::Mid));
        if (shown.isEmpty())
            continue;
        if (s.IsOne() && plain) {
            // One device pixel a canvas pixel: the canvas itself goes to the screen.
            p.drawImage(shown.topLeft(), canvas, shown);
            continue;
        }
        if (strip_.width() < shown.width())
            strip_ = QImage(shown.width(), kStripRows, QImage::Format_RGB32);
        for (int top = shown.top(); top <= shown.bottom(); top += kStripRows) {
            const QRect rows(shown.left(), top, shown.width(),
                             std::min(kStripRows, shown.bottom() + 1 - top));
            PaintStrip(rows, s, smooth);
            p.drawImage(rows.topLeft(), strip_, QRect(QPoint(0, 0), rows.size()));
        }
    }
}

void CanvasWidget::PaintStrip(const QRect& rows, DeviceScale s, bool smooth)
{
    const QImage& canvas = editor_.CanvasImage();
    if (!overlays_.guides && !overlays_.hatch) {
        ZoomPixelsInto(strip_, canvas, {}, rows, s, smooth);
    } else {
        const QRect span = CanvasSpanOf(rows, s, smooth) & canvas.rect();
        ZoomPixelsInto(strip_, ScreenImage(canvas, span, overlays_), span.topLeft(), rows, s,
                       smooth);
    }
    if (overlays_.grid)
        DrawPixelGrid(strip_, rows, s);
}

void CanvasWidget::TakeFocusKeepingSelection()
{
    keepSelection_ = true;
    setFocus(Qt::MouseFocusReason);
    keepSelection_ = false;
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const Pt p = CanvasPixelAt(event->position());
    editor_.Press(ButtonOf(event->button()), p.x, p.y);
    emit pressed();
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    const Pt p = CanvasPixelAt(event->position());
    editor_.Move(p.x, p.y);
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const Pt p = CanvasPixelAt(event->position());
    editor_.Release(ButtonOf(event->button()), p.x, p.y);
}

void CanvasWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier)) {
        editor_.Copy();
        return;
    }
    if (KeyOf(event) == Key::Ctrl)
        editor_.KeyDown(Key::Ctrl);
    else
        QWidget::keyPressEvent(event);
}

// Keys act on release, so that holding an arrow key moves the block once.
void CanvasWidget::keyReleaseEvent(QKeyEvent* event)
{
    const Key key = KeyOf(event);
    if (event->isAutoRepeat() || key == Key::Other) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    editor_.KeyUp(key);
}

void CanvasWidget::focusInEvent(QFocusEvent* event)
{
    if (ChosenByUser(event->reason()))
        emit focusGained(!keepSelection_);
}

void CanvasWidget::focusOutEvent(QFocusEvent* event)
{
    if (ChosenByUser(event->reason()))
        emit focusLost();
}

} // namespace lanqing
