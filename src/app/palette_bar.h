#pragma once

#include "editor/editor.h"

#include <QFrame>

#include <array>

class QToolButton;

namespace lanqing {

// The palette frame with the figure palette: fifty check buttons in two rows
// of twenty-five, showing the images and tooltips of the palette on display.
class PaletteBar : public QFrame
{
    Q_OBJECT

  public:
    static constexpr int kHeight = 57;

    PaletteBar(Editor& editor, QWidget* parent);

    QToolButton* Button(int button) const { return buttons_[button]; }
    // Pressed states from the editor; images and tooltips when the palette changed.
    void Sync();

  signals:
    // A palette button was clicked and the tool choice has run.
    void toolChosen();

  private:
    void ShowPalette(int palette);

    Editor& editor_;
    std::array<QToolButton*, kButtonsPerPalette + 1> buttons_{};
    int shownPalette_ = -1;
};

} // namespace lanqing
