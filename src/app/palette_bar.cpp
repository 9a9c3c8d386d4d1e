/*
 * Lays out the palette bar's check buttons in a grid and keeps them matched to the editor. A click
 * goes through editor_.ClickToolButton and then raises toolChosen. Sync reads the editor's current
 * palette and pressed flags. It reloads images and tooltips only when the palette number differs
 * from the one last shown.
 */
#include "app/palette_bar.h"

#include "app/icons.h"
#include "interaction/tool_catalog.h"

#include <QToolButton>

namespace lanqing {

namespace {

constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr int kButtonsPerRow = 25;

} // namespace

PaletteBar::PaletteBar(Editor& editor, QWidget* parent) : QFrame(parent), editor_(editor)
{
    setObjectName(QStringLiteral("jb"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("Tools"));
    tools->setGeometry(6, 10, 584, 2 * kButtonHeight);
    // Buttons are numbered from 1, matching the editor's button numbers, so slot 0 of buttons_
    // stays empty.
    for (int b = 1; b <= kButtonsPerPalette; ++b) {
        auto* button = new QToolButton(tools);
        button->setObjectName(QStringLiteral("Tools_%1").arg(b));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
        const int index = b - 1;
        // Worked example: button 27 has index 26, which is column 26 % 25 = 1 and row 26 / 25 = 1,
        // so it sits at x 23, y 22.
        button->setGeometry(index % kButtonsPerRow * kButtonWidth,
                            index / kButtonsPerRow * kButtonHeight, kButtonWidth, kButtonHeight);
        // The click does not call Sync here. Pressed states change only when someone calls Sync.
        connect(button, &QToolButton::clicked, this, [this, b] {
            editor_.ClickToolButton(b);
            emit toolChosen();
        });
        buttons_[b] = button;
    }
    // Button 1 is the rectangle selection in every palette.
    buttons_[1]->setToolTip(kSelectionTooltip);
    // shownPalette_ starts at -1, so any palette of 0 or more differs, and this first Sync loads
    // images and tooltips.
    Sync();
}

void PaletteBar::ShowPalette(int palette)
{
    shownPalette_ = palette;
    for (int b = 1; b <= kButtonsPerPalette; ++b) {
        // Icons are numbered across palettes: button b of palette p uses icon kButtonsPerPalette *
        // p + b.
        buttons_[b]->setIcon(PaletteIcon(kButtonsPerPalette * palette + b));
        // Button 1 keeps the selection tooltip set in the constructor.
        if (b > 1)
            buttons_[b]->setToolTip(ToolTooltip(ToolNumber(b, palette)));
    }
}

void PaletteBar::Sync()
{
    const Workspace& ws = editor_.ws();
    if (ws.state.CurrentPalette != shownPalette_)
        ShowPalette(ws.state.CurrentPalette);
    for (int b = 1; b <= kButtonsPerPalette; ++b)
        buttons_[b]->setChecked(ws.buttonPressed[b]);
}

} // namespace lanqing
