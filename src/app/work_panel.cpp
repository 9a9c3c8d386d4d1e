#include "app/work_panel.h"

#include "app/canvas_frame.h"
#include "app/palette_bar.h"
#include "app/style_strip.h"

#include <algorithm>

namespace lanqing {

WorkPanel::WorkPanel(Editor& editor, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BG_Pic"));
    jb_ = new PaletteBar(editor, this);
    setsty_ = new StyleStrip(editor, this);
    // Created after the style strip, the canvas frame lies over the strip's
    // empty top band, where the two overlap.
    fpic_ = new CanvasFrame(editor, this);
}

void WorkPanel::resizeEvent(QResizeEvent*)
{
    const int b = width();
    const int g = height();
    jb_->setGeometry(0, 1, b, PaletteBar::kHeight);
    const int frameTop = jb_->y() + jb_->height();
    const int frameHeight = std::max(g - StyleStrip::kHeight - PaletteBar::kHeight + 2, 0);
    fpic_->setGeometry(2, frameTop, std::max(b - 4, 0), frameHeight);
    setsty_->setGeometry(2, frameTop + frameHeight - 5, std::max(b - 4, 0), StyleStrip::kHeight);
}

} // namespace lanqing
