#pragma once

#include "app/canvas_overlays.h"
#include "editor/editor.h"

#include <QWidget>

namespace lanqing {

// The selection frame: an empty, transparent widget over the selected block
// that marks its place and catches the mouse for dragging the block.
class SelectionFrame : public QWidget
{
    Q_OBJECT

  public:
    SelectionFrame(Editor& editor, QWidget* canvas);
    void Sync(const SelectionState& selection);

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

// The canvas on screen: the bitmap shown one canvas pixel per logical pixel,
// the aids over it, the pointer and the keys handed to the editor.
class CanvasWidget : public QWidget
{
    Q_OBJECT

  public:
    CanvasWidget(Editor& editor, QWidget* parent);

    // Size, pointer, tooltip, selection frame and aids from the editor.
    void Sync();
    const CanvasOverlays& Overlays() const { return overlays_; }

  signals:
    void focusGained();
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
    void SyncPointer();
    void SyncOverlays();
    void UpdateOverlays(const CanvasOverlays& o);

    Editor& editor_;
    SelectionFrame* frame_ = nullptr;
    CanvasOverlays overlays_;
    CanvasPointer pointer_ = CanvasPointer::Arrow;
};

} // namespace lanqing
