#pragma once

#include "editor/editor.h"

#include <QWidget>

namespace lanqing {

// Shows the canvas bitmap and forwards the mouse to the editor. Repaints only
// the part of the canvas that the editor reports changed.
class CanvasView : public QWidget
{
    Q_OBJECT

  public:
    explicit CanvasView(Editor& editor, QWidget* parent = nullptr);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void SyncSize();

    Editor& editor_;
};

} // namespace lanqing
