#include "app/work_panel.h"

#include "app/canvas_frame.h"
#include "app/icon_cache.h"
#include "app/icons.h"
#include "interaction/tool_catalog.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace lanqing {

namespace {

constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr int kButtonsPerRow = 25;
constexpr int kBarTop = 13;
const QColor kDarkGreen(0x00, 0x80, 0x00);

// The strip's etched border starts a few pixels down, as a frame without a
// caption draws it; the canvas frame may overlap that empty band.
constexpr int kBorderTop = 5;
// The zoom label ends just before the captions "△X:" and "△Y:".
constexpr int kZoomRight = 556;
// The canvas size follows the drag extent, where a wider window has room.
constexpr int kCanvasSizeLeft = 640;

} // namespace

PaletteBar::PaletteBar(Editor& editor, QWidget* parent) : QFrame(parent), editor_(editor)
{
    setObjectName(QStringLiteral("jb"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("Tools"));
    tools->setGeometry(6, 10, 584, 2 * kButtonHeight);
    for (int b = 1; b <= kButtonsPerPalette; ++b) {
        auto* button = new QToolButton(tools);
        button->setObjectName(QStringLiteral("Tools_%1").arg(b));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
        const int index = b - 1;
        button->setGeometry(index % kButtonsPerRow * kButtonWidth,
                            index / kButtonsPerRow * kButtonHeight, kButtonWidth, kButtonHeight);
        // The pressed state may change by the pointer, the keyboard or an
        // assistive tool's toggle; each change the editor does not know yet
        // is a click of the button. Sync's own changes agree with the editor.
        connect(button, &QToolButton::toggled, this, [this, b](bool pressed) {
            if (pressed == editor_.ws().buttonPressed[b])
                return;
            editor_.ClickToolButton(b);
            emit toolChosen();
        });
        buttons_[b] = button;
    }
    // Button 1 is the rectangle selection in every palette.
    buttons_[1]->setToolTip(kSelectionTooltip);
    Sync();
}

void PaletteBar::ShowPalette(int palette)
{
    shownPalette_ = palette;
    // A tooltip on display would go on naming the old palette's tool.
    QToolTip::hideText();
    std::vector<QIcon>& icons = icons_[palette];
    if (icons.empty())
        icons = PaletteButtonIcons(palette);
    for (int b = 1; b <= kButtonsPerPalette; ++b) {
        // Button 1 shows the rectangle selection in every palette.
        buttons_[b]->setIcon(icons[b]);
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

StyleStrip::StyleStrip(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("SETsty"));
    border_ = new QFrame(this);
    border_->setFrameStyle(QFrame::Box | QFrame::Sunken);

    AddLabel(QStringLiteral("设定线型"), 8, 18, false);
    AddLabel(QStringLiteral("设定闭合图形填充模式"), 224, 18, false);
    AddLabel(QStringLiteral("△X:"), 560, 10, true);
    AddLabel(QStringLiteral("△Y:"), 560, 26, true);
    // Room for a four-digit extent with its sign.
    dx_ = AddLabel(QString(), 584, 10, true, 48);
    dy_ = AddLabel(QString(), 584, 26, true, 48);
    dx_->setObjectName(QStringLiteral("DxLb"));
    dy_->setObjectName(QStringLiteral("DyLb"));
    // The zoom sits in the gap before the extent labels, against their captions.
    zoom_ = AddLabel(QString(), kZoomRight, 18, true);
    zoom_->setObjectName(QStringLiteral("ZoomLb"));
    zoom_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    zoom_->setToolTip(QStringLiteral("缩放比例"));
    ShowZoom(kActualSize);
    canvasSize_ = AddLabel(QString(), kCanvasSizeLeft, 18, false, 120);
    canvasSize_->setObjectName(QStringLiteral("CanvasSizeLb"));

    QWidget* lstay = AddBar("LStay", 58, 6);
    for (int i = 1; i <= 6; ++i) {
        lineButtons_[i] = lstay->findChild<QToolButton*>(QStringLiteral("LStay_%1").arg(i));
        lineButtons_[i]->setIcon(LineStyleIcon(i));
        connect(lineButtons_[i], &QToolButton::toggled, this, [this, i](bool pressed) {
            if (pressed != (editor_.ws().lineStyleButton == i))
                editor_.ChooseLineStyle(i);
        });
    }
    QWidget* fstay = AddBar("FStay", 346, 8);
    for (int i = 1; i <= 8; ++i) {
        fillButtons_[i] = fstay->findChild<QToolButton*>(QStringLiteral("FStay_%1").arg(i));
        fillButtons_[i]->setIcon(FillStyleIcon(i));
        connect(fillButtons_[i], &QToolButton::toggled, this, [this, i](bool pressed) {
            if (pressed != (editor_.ws().fillStyleButton == i))
                editor_.ChooseFillStyle(i);
        });
    }
    Sync();
}

// Labels keep their places; their height follows the font so that no glyph is cut.
QLabel* StyleStrip::AddLabel(const QString& text, int x, int y, bool green, int minWidth)
{
    auto* label = new QLabel(text, this);
    if (green) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kDarkGreen);
        label->setPalette(palette);
    }
    const int height = label->fontMetrics().height();
    label->setGeometry(x, y - (height - 12) / 2, std::max(label->sizeHint().width(), minWidth),
                       height);
    return label;
}

QWidget* StyleStrip::AddBar(const char* name, int x, int count)
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setGeometry(x, kBarTop, count * kButtonWidth, kButtonHeight);
    for (int i = 1; i <= count; ++i) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
        button->setGeometry((i - 1) * kButtonWidth, 0, kButtonWidth, kButtonHeight);
    }
    return bar;
}

void StyleStrip::resizeEvent(QResizeEvent*)
{
    border_->setGeometry(0, kBorderTop, width(), height() - kBorderTop);
}

void StyleStrip::ShowZoom(Zoom zoom)
{
    zoom_->setText(zoom.Label());
    const int width = zoom_->fontMetrics().horizontalAdvance(QStringLiteral("800%"));
    zoom_->setGeometry(kZoomRight - width, zoom_->y(), width, zoom_->height());
}

void StyleStrip::Sync()
{
    const Workspace& ws = editor_.ws();
    for (int i = 1; i <= 6; ++i)
        lineButtons_[i]->setChecked(i == ws.lineStyleButton);
    for (int i = 1; i <= 8; ++i)
        fillButtons_[i]->setChecked(i == ws.fillStyleButton);
    dx_->setText(ws.DxLabel);
    dy_->setText(ws.DyLabel);
    const QSize size = editor_.CanvasImage().size();
    canvasSize_->setText(QStringLiteral("画布：%1 × %2").arg(size.width()).arg(size.height()));
}

WorkPanel::WorkPanel(Editor& editor, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BG_Pic"));
    jb_ = new PaletteBar(editor, this);
    setsty_ = new StyleStrip(editor, this);
    // Created after the style strip, the canvas frame lies over the strip's
    // empty top band, where the two overlap.
    fpic_ = new CanvasFrame(editor, this);
    connect(fpic_, &CanvasFrame::zoomChanged, setsty_, &StyleStrip::ShowZoom);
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
