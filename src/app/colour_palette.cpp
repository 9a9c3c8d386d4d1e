/*
 * A small tool window, frameless and kept on top, offers 32 fixed swatches in a 4 by 8 grid and a
 * "更多" link for any other colour. Either way, the chosen colour goes to the editor through
 * PickColour. Sync repaints the "当前" caption in the editor's sample colour on every stateChanged.
 * The colour last chosen in the dialog is a function-level static shared by every palette window.
 * SetColourQuestion can put another function in place of QColorDialog, for every window at once.
 */
#include "app/colour_palette.h"

#include "accessories/pen_settings.h"
#include "app/clickable_label.h"
#include "app/satellite_look.h"

#include <QColorDialog>
#include <QFrame>

namespace lanqing {

namespace {

// The two colours each frame and the window itself get through SetColours.
constexpr Colour kDarkGreen = 0x00008000;
constexpr Colour kYellow = 0x0000FFFF;

// Control index of the swatch in each grid cell, rows deep to pale, columns
// grey, red, orange, yellow, green, cyan, blue, magenta.
// clang-format off
constexpr int kGrid[4][8] = {
    {4, 0, 12, 8, 27, 31, 19, 23},
    {5, 1, 13, 9, 26, 30, 18, 22},
    {6, 2, 14, 10, 25, 29, 17, 21},
    {7, 3, 15, 11, 24, 28, 16, 20},
};
// clang-format on

QColor& LastColour()
{
    // Starts black and outlives any one window, so the dialog reopens on the colour chosen last
    // rather than on the editor's colour.
    static QColor colour(Qt::black);
    return colour;
}

ColourPaletteWindow::ColourQuestion& Question()
{
    // Holds nothing until SetColourQuestion fills it, so AskColour uses QColorDialog by default.
    static ColourPaletteWindow::ColourQuestion question;
    return question;
}

std::optional<QColor> AskColour(const QColor& initial, QWidget* parent)
{
    // A set question is answered as is, including nullopt; an invalid colour it returns is still
    // turned away in MoreColours.
    if (Question())
        return Question()(initial, parent);
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // getColor gives an invalid colour when the dialog is cancelled, which becomes nullopt here.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QFrame* MakeFrame(QWidget* parent, const QRect& place)
{
    // The parent owns the frame through Qt's parent-child ownership, so no one deletes it here.
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(place);
    SetColours(frame, kDarkGreen, kYellow);
    return frame;
}

} // namespace

ColourPaletteWindow::ColourPaletteWindow(Editor& editor, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      editor_(editor)
{
    setWindowTitle(QStringLiteral("选取前景色："));
    // Showing the palette does not take keyboard focus from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(103, 72);
    setFont(SatelliteFont());
    SetColours(this, kDarkGreen, kYellow);

    // The swatch frame lies over the top border of the lower frame, so one
    // line parts the swatches from the labels.
    QFrame* frame1 = MakeFrame(this, QRect(0, 46, 102, 25));
    // Made after frame1, so as the later sibling it is drawn over it; its top of -6 puts its own
    // top border outside the window.
    QFrame* cl = MakeFrame(this, QRect(0, -6, 102, 58));
    cl->setObjectName(QStringLiteral("cl"));
    AddSwatches(cl);

    // Two pixels higher than a 12-pixel line box would sit: this face's glyphs
    // reach further down, and the frame's lower border would cut them.
    sample_ = MakeCaption(frame1, QStringLiteral("当前"), {16, 8}, 26);
    sample_->setObjectName(QStringLiteral("TxtColor"));
    auto* more = new ClickableLabel(QStringLiteral("更多"), frame1);
    more->setObjectName(QStringLiteral("MoreColor"));
    more->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    more->setGeometry(64, 8, 26, 15);
    connect(more, &ClickableLabel::clicked, this, &ColourPaletteWindow::MoreColours);

    // Bottom-left corner sits one pixel outside the main window's. For a main frame at (100, 50)
    // sized 800 by 600, the palette's 72-pixel height gives (99, 577) before KeptOnScreen is
    // applied.
    if (mainWindow) {
        const QRect m = mainWindow->frameGeometry();
        move(KeptOnScreen({m.x() - 1, m.y() + m.height() - height() - 1}, frameGeometry().size(),
                          mainWindow));
    }
    // Connected and then called once, so the caption is right from the start and not only after
    // the first change.
    connect(&editor_, &Editor::stateChanged, this, &ColourPaletteWindow::Sync);
    Sync();
}

void ColourPaletteWindow::AddSwatches(QWidget* frame)
{
    // Swatches are 10 by 10 on a 12-pixel column pitch and an 11-pixel row pitch. For example, row
    // 2, column 3 has k = 10 and lands at (40, 33); the last column ends at x = 98, inside the
    // 102-wide frame.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int k = kGrid[row][column];
            auto* swatch = new ClickableLabel(frame);
            swatch->setObjectName(QStringLiteral("FColor(%1)").arg(k));
            swatch->setGeometry(4 + 12 * column, 11 + 11 * row, 10, 10);
            swatch->setAutoFillBackground(true);
            QPalette palette = swatch->palette();
            palette.setColor(QPalette::Window, QColorOf(SwatchColour(k)));
            swatch->setPalette(palette);
            // k is captured by value, and SwatchColour is looked up again on each click.
            connect(swatch, &ClickableLabel::clicked, this,
                    [this, k] { editor_.PickColour(SwatchColour(k)); });
        }
    }
}

void ColourPaletteWindow::MoreColours()
{
    // Nothing reaches the editor on cancel or on an invalid colour. A chosen colour is remembered
    // before it is passed on.
    const std::optional<QColor> chosen = AskColour(LastColour(), this);
    if (!chosen || !chosen->isValid())
        return;
    LastColour() = *chosen;
    editor_.PickColour(Canvas::FromRgb(chosen->rgb()));
}

void ColourPaletteWindow::Sync()
{
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::WindowText, QColorOf(editor_.ws().sampleColour));
    sample_->setPalette(palette);
}

QColor ColourPaletteWindow::LastDialogColour()
{
    return LastColour();
}

void ColourPaletteWindow::SetLastDialogColour(const QColor& colour)
{
    LastColour() = colour;
}

// Replaces the question for every palette window; a question that tests false brings QColorDialog
// back.
void ColourPaletteWindow::SetColourQuestion(ColourQuestion question)
{
    Question() = std::move(question);
}

} // namespace lanqing
