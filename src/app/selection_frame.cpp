/*
 * Selection frame widget over the selected block on the canvas widget. Sync moves it, shows or
 * hides it, and repaints it only when the border flag changes. Its mouse events are turned into
 * canvas pixels through the parent CanvasWidget and sent to the editor's BlockPress, BlockMove and
 * BlockRelease calls.
 */
#include "app/selection_frame.h"

#include "app/canvas_widget.h"
#include "interaction/tool_catalog.h"

#include <QMouseEvent>
#include <QPainter>

namespace lanqing {

MouseButton ButtonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    // Any other button, including none, counts as Left.
    default:
        return MouseButton::Left;
    }
}

SelectionFrame::SelectionFrame(Editor& editor, QWidget* canvas) : QWidget(canvas), editor_(editor)
{
    setObjectName(QStringLiteral("SelectIMG"));
    setCursor(Qt::SizeAllCursor);
    setToolTip(kSelectionFrameTooltip);
    hide();
}

void SelectionFrame::Sync(const SelectionState& sel, const QRect& place)
{
    // Geometry and repaint are changed only on a real difference, since Sync runs often.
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
    // A cosmetic pen on a rect shrunk by one pixel keeps the right and bottom edges inside the
    // widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

Pt SelectionFrame::CanvasPoint(const QMouseEvent* event) const
{
    // The event position is local to the frame; adding the frame's position gives canvas-widget
    // coordinates. The parent must be a CanvasWidget, as the cast assumes.
    return static_cast<const CanvasWidget*>(parentWidget())
        ->CanvasPixelAt(event->position() + QPointF(pos()));
}

void SelectionFrame::mousePressEvent(QMouseEvent* event)
{
    // Focus moves to the canvas first, without clearing the selection the press is about to act
    // on.
    static_cast<CanvasWidget*>(parentWidget())->TakeFocusKeepingSelection();
    const Pt p = CanvasPoint(event);
    editor_.BlockPress(ButtonOf(event->button()), p.x, p.y);
}

void SelectionFrame::mouseMoveEvent(QMouseEvent* event)
{
    // Only drags with the left button move the block.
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

} // namespace lanqing
