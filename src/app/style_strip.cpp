/*
 * Lays out the style strip at fixed pixel positions: labels, two bars of checkable buttons and an
 * etched border. Clicking a button asks the Editor to choose that line or fill style. Sync reads
 * the editor's workspace to check the matching buttons and show the drag extents, so the strip
 * holds no style state of its own. The constructor calls Sync once; later changes show only when
 * Sync is called again.
 */
#include "app/style_strip.h"

#include "app/icons.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace lanqing {

namespace {

// A bar is count × 23 pixels wide. The six line buttons span 58 to 196 and the eight fill buttons
// span 346 to 530, ending before the labels at 560.
constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr int kBarTop = 13;
const QColor kDarkGreen(0x00, 0x80, 0x00);

// The strip's etched border starts a few pixels down, as a frame without a
// caption draws it; the canvas frame may overlap that empty band.
constexpr int kBorderTop = 5;

} // namespace

StyleStrip::StyleStrip(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("SETsty"));
    border_ = new QFrame(this);
    border_->setFrameStyle(QFrame::Box | QFrame::Sunken);

    AddLabel(QStringLiteral("设定线型"), 8, 18, false);
    AddLabel(QStringLiteral("设定闭合图形填充模式"), 224, 18, false);
    AddLabel(QStringLiteral("△X:"), 560, 10, true);
    AddLabel(QStringLiteral("△Y:"), 560, 26, true);
    dx_ = AddLabel(QString(), 584, 10, true);
    dy_ = AddLabel(QString(), 584, 26, true);
    dx_->setObjectName(QStringLiteral("DxLb"));
    dy_->setObjectName(QStringLiteral("DyLb"));

    // Buttons are stored at their 1-based number, so entry 0 of each array stays null. They are
    // found by the "name_i" names AddBar gives them.
    QWidget* lstay = AddBar("LStay", 58, 6);
    for (int i = 1; i <= 6; ++i) {
        lineButtons_[i] = lstay->findChild<QToolButton*>(QStringLiteral("LStay_%1").arg(i));
        lineButtons_[i]->setIcon(LineStyleIcon(i));
        connect(lineButtons_[i], &QToolButton::clicked, this,
                [this, i] { editor_.ChooseLineStyle(i); });
    }
    QWidget* fstay = AddBar("FStay", 346, 8);
    for (int i = 1; i <= 8; ++i) {
        fillButtons_[i] = fstay->findChild<QToolButton*>(QStringLiteral("FStay_%1").arg(i));
        fillButtons_[i]->setIcon(FillStyleIcon(i));
        connect(fillButtons_[i], &QToolButton::clicked, this,
                [this, i] { editor_.ChooseFillStyle(i); });
    }
    Sync();
}

// Labels keep their places; their height follows the font so that no glyph is cut.
QLabel* StyleStrip::AddLabel(const QString& text, int x, int y, bool green)
{
    auto* label = new QLabel(text, this);
    if (green) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kDarkGreen);
        label->setPalette(palette);
    }
    const int height = label->fontMetrics().height();
    // y is the top of a 12-pixel band and the label is centred on it, so a font 16 pixels high
    // starts 2 pixels above y. The minimum width of 30 gives the initially empty ΔX and ΔY labels
    // room for their values.
    label->setGeometry(x, y - (height - 12) / 2, std::max(label->sizeHint().width(), 30), height);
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
        // Without focus, clicking a style button leaves keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
        button->setGeometry((i - 1) * kButtonWidth, 0, kButtonWidth, kButtonHeight);
    }
    return bar;
}

void StyleStrip::resizeEvent(QResizeEvent*)
{
    // The border runs from kBorderTop to the bottom edge and is recomputed on every resize.
    border_->setGeometry(0, kBorderTop, width(), height() - kBorderTop);
}

void StyleStrip::Sync()
{
    const Workspace& ws = editor_.ws();
    // A button is checked only when its number equals the workspace value, so a value outside 1 to
    // 6 (or 1 to 8 for fills) leaves none checked.
    for (int i = 1; i <= 6; ++i)
        lineButtons_[i]->setChecked(i == ws.lineStyleButton);
    for (int i = 1; i <= 8; ++i)
        fillButtons_[i]->setChecked(i == ws.fillStyleButton);
    dx_->setText(ws.DxLabel);
    dy_->setText(ws.DyLabel);
}

} // namespace lanqing
