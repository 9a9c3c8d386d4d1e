#include "app/text_window.h"

#include "accessories/text_tool.h"
#include "app/satellite_look.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace lanqing {

namespace {

constexpr Colour kWindowGrey = 0x00C0C0C0;
// The controls sit in a frame whose top lies above the window's client area,
// so that the size box starts just below the title bar.
constexpr int kFrameTop = -12;
// Tall enough for the pad's six rows.
constexpr QSize kClientSize(268, 102);
constexpr int kBoxHeight = 20;

const char* const kSizes[] = {"6.5", "8",  "9",  "10", "11", "12", "14", "16",
                              "18",  "20", "22", "24", "26", "28", "30", "48"};
const char* const kPresets[] = {"kg",  "mg",  "m/s",    "mm",  "cm",  "km",  "F/N",
                                "U/V", "I/A", "V(m/s)", "45°", "30°", "60°", "V′"};

QComboBox* MakeCombo(QWidget* parent, const char* name, QRect place, Colour back, Colour text)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The lists are there to be chosen from: completing from them would
    // write "F/N" for a typed "F".
    combo->setCompleter(nullptr);
    combo->setGeometry(place);
    SetColours(combo, back, text);
    return combo;
}

} // namespace

TextWindow::TextWindow(Editor& editor, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                              Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(editor), main_(mainWindow)
{
    setWindowTitle(QStringLiteral("打字工具栏："));
    setFixedSize(kClientSize);
    setFont(SatelliteFont());
    SetColours(this, kWindowGrey, kBlack);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(0, kFrameTop, kClientSize.width(), kClientSize.height() - kFrameTop);
    AddControls(frame);
    AddSymbolPad(frame);

    // Made while the window is already open: place it as for a new opening.
    const TextToolState& t = editor_.ws().text;
    seenOpenCount_ = t.Window == TextWindowState::Shown ? t.OpenCount - 1 : t.OpenCount;
    connect(&editor_, &Editor::stateChanged, this, &TextWindow::Sync);
    Sync();
}

void TextWindow::AddControls(QWidget* frame)
{
    MakeCaption(frame, QStringLiteral("字体大小："), {8, 20}, 60);
    size_ = MakeCombo(frame, "Combo1", QRect(64, 16, 49, kBoxHeight), kWindowGrey, 0x00800000);
    for (const char* s : kSizes)
        size_->addItem(QString::fromUtf8(s));
    auto sizeChanged = [this](const QString& text) { editor_.TextSize(text); };
    connect(size_, &QComboBox::editTextChanged, this, sizeChanged);
    connect(size_, &QComboBox::textActivated, this, sizeChanged);

    MakeCaption(frame, QStringLiteral("请键入输出的内容："), {8, 40}, 110);
    entry_ = MakeCombo(frame, "Txt", QRect(8, 56, 105, kBoxHeight), 0x00C0FFFF, 0x00C00000);
    entry_->setMaxVisibleItems(14);
    for (const char* s : kPresets)
        entry_->addItem(QString::fromUtf8(s));
    auto entryChanged = [this](const QString& text) { editor_.TextEntry(text); };
    connect(entry_, &QComboBox::editTextChanged, this, entryChanged);
    // Choosing a preset redraws even when the entry already holds it.
    connect(entry_, &QComboBox::textActivated, this, entryChanged);

    // The boxes' line edits would take Enter and Esc for themselves.
    size_->lineEdit()->installEventFilter(this);
    entry_->lineEdit()->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("确定"), frame);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(8, 80, 44, 17);
    connect(ok, &QPushButton::clicked, this, [this] { editor_.TextOk(); });
    auto* cancel = new QPushButton(QStringLiteral("取消"), frame);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setGeometry(69, 80, 44, 17);
    connect(cancel, &QPushButton::clicked, this, [this] { editor_.TextCancel(); });
}

void TextWindow::AddSymbolPad(QWidget* frame)
{
    for (int i = 0; i < kTextSymbolCount; ++i) {
        auto* button = new QToolButton(frame);
        button->setObjectName(QStringLiteral("Command3(%1)").arg(i));
        button->setText(TextSymbol(i));
        button->setGeometry(120 + 16 * (i % 9), 16 + 16 * (i / 9), 17, 17);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, i] { editor_.TextSymbol(i); });
    }
}

void TextWindow::PlaceAtCorner()
{
    if (!main_)
        return;
    const QRect m = main_->frameGeometry();
    QSize outer = frameGeometry().size();
    // Before the window manager has framed this window, its frame is taken
    // to be as wide as the main window's.
    if (outer == size())
        outer += m.size() - main_->geometry().size();
    move(KeptOnScreen({m.x() + m.width() - outer.width(), m.y() + m.height() - outer.height()},
                      outer, main_));
}

void TextWindow::Sync()
{
    const TextToolState& t = editor_.ws().text;
    ShowComboText(size_, t.SizeText);
    ShowComboText(entry_, t.Entry);
    if (t.Window != TextWindowState::Shown) {
        hide();
        return;
    }
    if (t.OpenCount != seenOpenCount_) {
        seenOpenCount_ = t.OpenCount;
        PlaceAtCorner();
        show();
        PlaceAtCorner();
        raise();
        activateWindow();
        entry_->setFocus();
        // The text kept from the last label is selected: typing replaces it.
        entry_->lineEdit()->selectAll();
    } else {
        show();
    }
}

void TextWindow::closeEvent(QCloseEvent* event)
{
    if (editor_.ws().text.Window == TextWindowState::Shown)
        editor_.TextCancel();
    event->accept();
}

bool TextWindow::AnswerKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        editor_.TextOk();
        return true;
    case Qt::Key_Escape:
        editor_.TextCancel();
        return true;
    default:
        return false;
    }
}

void TextWindow::keyPressEvent(QKeyEvent* event)
{
    if (!AnswerKey(event))
        QWidget::keyPressEvent(event);
}

bool TextWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && AnswerKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace lanqing
