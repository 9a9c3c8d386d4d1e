/*
 * Shows the editor's picker as a small frameless window that stays on top without taking focus. It
 * has two captions and three editable number boxes. Every stateChanged from the editor runs Sync,
 * which copies the picker's captions, box texts and visibility flags into the widgets. It moves
 * the window only when the picker's Generation changes. Text typed in a box goes straight to
 * editor_.TypePicker. Sync writes through ShowComboText, which blocks signals, so its own writes
 * are not sent back.
 */
#include "app/picker_window.h"

#include "app/satellite_look.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace lanqing {

namespace {

constexpr Colour kDarkGreen = 0x00008000;
constexpr Colour kYellow = 0x0000FFFF;
constexpr int kBoxWidth = 49, kBoxHeight = 20;

} // namespace

PickerWindow::PickerWindow(Editor& editor, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      editor_(editor), main_(mainWindow)
{
    setWindowTitle(QStringLiteral("请选择："));
    // The main window keeps keyboard focus when the picker appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(152, 56);
    setFont(SatelliteFont());
    SetColours(this, kDarkGreen, kYellow);

    pl_ = MakeCaption(this, QString(), {8, 16}, 88);
    pl_->setObjectName(QStringLiteral("PL"));
    zl_ = MakeCaption(this, QString(), {8, 40}, 88);
    zl_->setObjectName(QStringLiteral("ZL"));
    sp_ = MakeBox(PickerBox::SP, "SP", {96, 12});
    sz_ = MakeBox(PickerBox::SZ, "SZ", {96, 36});
    cs_ = MakeBox(PickerBox::CS, "CS", {8, 36});

    connect(&editor_, &Editor::stateChanged, this, &PickerWindow::Sync);
    Sync();
}

QComboBox* PickerWindow::MakeBox(PickerBox box, const char* name, QPoint at)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // Typed values are passed on but never added to the 1 to 30 list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(10);
    for (int n = 1; n <= 30; ++n)
        combo->addItem(QString::number(n));
    combo->setGeometry(at.x(), at.y(), kBoxWidth, kBoxHeight);
    SetColours(combo, kDarkGreen, kYellow);
    // Fires on every keystroke, so the editor sees partial text such as "1" before "12".
    connect(combo, &QComboBox::editTextChanged, this,
            [this, box](const QString& text) { editor_.TypePicker(box, text); });
    return combo;
}

void PickerWindow::Place()
{
    const QRect m = main_ ? main_->frameGeometry() : QRect();
    // Bottom-right corner of the main window's frame, 1 pixel in from the right and 44 up from the
    // bottom. For example, a frame at x 0 and 1000 wide puts the window at x 1000 - 152 - 1 = 847.
    move(m.x() + m.width() - width() - 1, m.y() + m.height() - height() - 44);
}

void PickerWindow::Sync()
{
    const Picker& p = editor_.ws().picker;
    // Placing only on a new generation keeps the window where it is through the many Syncs of a
    // single picker.
    if (p.Exists && p.Generation != placedGeneration_) {
        Place();
        placedGeneration_ = p.Generation;
    }
    pl_->setText(p.PLCaption);
    zl_->setText(p.ZLCaption);
    ShowComboText(sp_, p.Text(PickerBox::SP));
    ShowComboText(sz_, p.Text(PickerBox::SZ));
    ShowComboText(cs_, p.Text(PickerBox::CS));
    zl_->setVisible(p.ZLShown);
    sz_->setVisible(p.SZShown);
    cs_->setVisible(p.CSShown);
    // A hidden or absent picker hides the window, but the texts above are still updated.
    setVisible(p.Exists && p.Visible);
}

} // namespace lanqing
