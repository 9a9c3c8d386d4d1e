#pragma once

#include "editor/editor.h"

#include <QRect>
#include <QWidget>

namespace lanqing {

// The editor's name of a mouse button.
MouseButton ButtonOf(Qt::MouseButton button);

// The selection frame: an empty, transparent widget over the selected block
// that marks its place and catches the mouse for dragging the block.
class SelectionFrame : public QWidget
{
    Q_OBJECT

  public:
    SelectionFrame(Editor& editor, QWidget* canvas);
    // `place` is where the block lies on the canvas widget.
    void Sync(const SelectionState& selection, const QRect& place);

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

} // namespace lanqing
