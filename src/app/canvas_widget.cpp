#include "app/canvas_widget.h"

#include "app/icons.h"
#include "interaction/tool_catalog.h"
#include "raster/canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace lanqing {

namespace {

constexpr QRgb kGuideColour = 0xFF00FF; // magenta
constexpr QRgb kHatchColour = 0xE0E0E0; // light grey
constexpr int kHatchStyle = 6;          // the cross hatch of the fill styles

void InvertXor(QImage& image, int x, int y, QRgb colour)
{
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    line[x] = 0xFF000000u | (~(line[x] ^ colour) & 0xFFFFFFu);
}

// `area` is where `image` lies on the canvas.
void DrawHatch(QImage& image, const QRect& area, const QRect& hatchArea)
{
    const std::uint8_t* pattern = Canvas::FillPattern(kHatchStyle);
    const QRect r = area.intersected(hatchArea);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (pattern[y & 7] & (0x80 >> (x & 7)))
                InvertXor(image, x - area.left(), y - area.top(), kHatchColour);
}

void DrawGuides(QImage& image, const QRect& area, const QRect& canvasRect, QPoint guide)
{
    const QRect vertical = QRect(guide.x(), 0, 1, canvasRect.height()).intersected(area);
    for (int y = vertical.top(); y <= vertical.bottom(); ++y)
        if (GuideDotOn(y))
            InvertXor(image, guide.x() - area.left(), y - area.top(), kGuideColour);
    const QRect horizontal = QRect(0, guide.y(), canvasRect.width(), 1).intersected(area);
    for (int x = horizontal.left(); x <= horizontal.right(); ++x)
        if (GuideDotOn(x))
            InvertXor(image, x - area.left(), guide.y() - area.top(), kGuideColour);
}

MouseButton ButtonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::Left;
    }
}

// Pointer positions are whole pixels.
Pt PixelOf(const QMouseEvent* e)
{
    return {static_cast<float>(std::floor(e->position().x())),
            static_cast<float>(std::floor(e->position().y()))};
}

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

QRegion GuideLines(QPoint guide, QSize canvas)
{
    return QRegion(guide.x(), 0, 1, canvas.height()) + QRect(0, guide.y(), canvas.width(), 1);
}

} // namespace

bool GuideDotOn(int position)
{
    return position % 6 < 3;
}

QImage ScreenImage(const QImage& canvas, const QRect& area, const CanvasOverlays& overlays)
{
    const QRect r = area.intersected(canvas.rect());
    QImage image = canvas.copy(r).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return image;
    if (overlays.hatch)
        DrawHatch(image, r, overlays.hatchArea);
    if (overlays.guides)
        DrawGuides(image, r, canvas.rect(), overlays.guide);
    return image;
}

SelectionFrame::SelectionFrame(Editor& editor, QWidget* canvas) : QWidget(canvas), editor_(editor)
{
    setObjectName(QStringLiteral("SelectIMG"));
    setCursor(Qt::SizeAllCursor);
    setToolTip(kSelectionFrameTooltip);
    hide();
}

void SelectionFrame::Sync(const SelectionState& sel)
{
    const QRect place(RoundHalfEven(sel.FrameLeft), RoundHalfEven(sel.FrameTop),
                      RoundHalfEven(sel.FrameWidth), RoundHalfEven(sel.FrameHeight));
    if (geometry() != place)
        setGeometry(place);
    if (border_ != sel.FrameBorder) {
        border_ = sel.FrameBorder;
        update();
    }
    setVisible(sel.FrameVisible);
}

void SelectionFrame::paintEvent(QPaintEvent*)
{
    if (!border_)
        return;
    QPainter p(this);
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

Pt SelectionFrame::CanvasPoint(const QMouseEvent* event) const
{
    const Pt p = PixelOf(event);
    return {p.x + static_cast<float>(x()), p.y + static_cast<float>(y())};
}

void SelectionFrame::mousePressEvent(QMouseEvent* event)
{
    static_cast<CanvasWidget*>(parentWidget())->TakeFocusKeepingSelection();
    const Pt p = CanvasPoint(event);
    editor_.BlockPress(ButtonOf(event->button()), p.x, p.y);
}

void SelectionFrame::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const Pt p = CanvasPoint(event);
    editor_.BlockMove(p.x, p.y);
}

void SelectionFrame::mouseReleaseEvent(QMouseEvent* event)
{
    const Pt p = CanvasPoint(event);
    editor_.BlockRelease(ButtonOf(event->button()), p.x, p.y);
}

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
    connect(&editor_, &Editor::canvasChanged, this, [this](QRect area) { update(area); });
    setToolTip(editor_.ws().canvasTooltip);
    Sync();
}

void CanvasWidget::Sync()
{
    const Workspace& ws = editor_.ws();
    const QSize size = editor_.CanvasImage().size();
    if (this->size() != size) {
        resize(size);
        emit resized();
    }
    SyncPointer();
    if (toolTip() != ws.canvasTooltip)
        setToolTip(ws.canvasTooltip);
    frame_->Sync(ws.selection);
    SyncOverlays();
}

void CanvasWidget::SyncPointer()
{
    const CanvasPointer pointer = editor_.ws().pointer;
    if (pointer == pointer_)
        return;
    pointer_ = pointer;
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
        setCursor(EraserCursor());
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
        o.hatchArea = QRect(QPoint(0, 0), size());
    UpdateOverlays(o);
}

void CanvasWidget::UpdateOverlays(const CanvasOverlays& o)
{
    const CanvasOverlays old = overlays_;
    overlays_ = o;
    if (old.hatch != o.hatch)
        update(o.hatch ? o.hatchArea : old.hatchArea);
    if (old.guides != o.guides || (o.guides && old.guide != o.guide)) {
        if (old.guides)
            update(GuideLines(old.guide, size()));
        if (o.guides)
            update(GuideLines(o.guide, size()));
    }
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    for (const QRect& r : event->region())
        p.drawImage(r.topLeft(), ScreenImage(editor_.CanvasImage(), r, overlays_));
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
    const Pt p = PixelOf(event);
    editor_.Press(ButtonOf(event->button()), p.x, p.y);
    emit pressed();
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    const Pt p = PixelOf(event);
    editor_.Move(p.x, p.y);
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const Pt p = PixelOf(event);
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
