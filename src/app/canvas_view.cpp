/*
 * Shows the editor's canvas image at one widget pixel per canvas pixel and hands mouse presses,
 * moves and releases to the editor as canvas pixels. On each canvasChanged the widget's fixed size
 * is made to follow the image before the reported area is repainted.
 */
#include "app/canvas_view.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace lanqing {

namespace {

// Any button other than right or middle, including extra buttons, counts as left.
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

// Pointer positions are whole canvas pixels.
Pt PixelOf(const QMouseEvent* e)
{
    // floor rather than truncation keeps a position left of or above the widget, such as -0.5, at
    // -1 instead of 0.
    return {static_cast<float>(std::floor(e->position().x())),
            static_cast<float>(std::floor(e->position().y()))};
}

} // namespace

CanvasView::CanvasView(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    // Opaque painting skips clearing the background, since paintEvent draws the image over the
    // whole dirty rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // SyncSize comes first so that a canvas that changed size is repainted at its new size.
    connect(&editor_, &Editor::canvasChanged, this, [this](QRect area) {
        SyncSize();
        update(area);
    });
    SyncSize();
}

QSize CanvasView::sizeHint() const
{
    return editor_.CanvasImage().size();
}

void CanvasView::SyncSize()
{
    if (size() != editor_.CanvasImage().size())
        setFixedSize(editor_.CanvasImage().size());
}

void CanvasView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect r = event->rect();
    p.drawImage(r, editor_.CanvasImage(), r);
}

void CanvasView::mousePressEvent(QMouseEvent* event)
{
    const Pt p = PixelOf(event);
    editor_.Press(ButtonOf(event->button()), p.x, p.y);
}

void CanvasView::mouseMoveEvent(QMouseEvent* event)
{
    const Pt p = PixelOf(event);
    editor_.Move(p.x, p.y);
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    const Pt p = PixelOf(event);
    editor_.Release(ButtonOf(event->button()), p.x, p.y);
}

} // namespace lanqing
