#pragma once

#include "editor/editor.h"

#include <QWidget>

namespace lanqing {

class CanvasFrame;
class PaletteBar;
class StyleStrip;

// The area under the command bar: the palette frame on top, the canvas
// frame in the middle and the style strip at the bottom, laid out again on
// every size change.
class WorkPanel : public QWidget
{
    Q_OBJECT

  public:
    WorkPanel(Editor& editor, QWidget* parent);

    PaletteBar* Palette() const { return jb_; }
    CanvasFrame* Frame() const { return fpic_; }
    StyleStrip* Styles() const { return setsty_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    PaletteBar* jb_ = nullptr;
    CanvasFrame* fpic_ = nullptr;
    StyleStrip* setsty_ = nullptr;
};

} // namespace lanqing
