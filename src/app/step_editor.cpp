/*
 * Dialog for changing one recorded step. The constructor reads the step's script into facts_ and
 * fills one field per fact. It enables only the fields that apply to the step's action and tool.
 * Changes then compares each enabled field with facts_ and returns one StepChange per field that
 * differs, in a fixed order with the text last. Disabled fields never produce a change, whatever
 * they hold.
 */
#include "app/step_editor.h"

#include "workspace/picker.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace lanqing {

namespace {

using Action = StepFacts::Action;

QDoubleSpinBox* Coordinate(double value, const QString& name, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    // Coordinates may lie far outside the canvas and keep one decimal.
    box->setRange(-100000, 100000);
    box->setDecimals(1);
    box->setValue(value);
    box->setAccessibleName(name);
    box->setObjectName(name);
    return box;
}

QSpinBox* Button(int value, int most, const QString& name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // Values range from 1 to most; lineStyle_ uses 6 and fillStyle_ uses 8.
    box->setRange(1, most);
    box->setValue(value);
    box->setAccessibleName(name);
    return box;
}

QLineEdit* Line(const QString& text, const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setAccessibleName(name);
    edit->setObjectName(name);
    return edit;
}

QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    return row;
}

} // namespace

StepEditor::StepEditor(const HistoryStep& step, int number, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("修改第 %1 步").arg(number));
    // A step with no script keeps default facts, so its action enables no drag or text fields.
    if (step.script)
        facts_ = ReadStep(*step.script);
    // Clicks edit their press and release points just as drags do.
    const bool drag = facts_.action == Action::Drag || facts_.action == Action::Click;
    const bool figure = drag || facts_.action == Action::Text;
    auto* form = new QFormLayout(this);
    const QString names[4] = {QStringLiteral("按下X"), QStringLiteral("按下Y"),
                              QStringLiteral("松开X"), QStringLiteral("松开Y")};
    const double values[4] = {facts_.press.x(), facts_.press.y(), facts_.release.x(),
                              facts_.release.y()};
    for (int i = 0; i < 4; ++i) {
        points_[i] = Coordinate(values[i], names[i], this);
        points_[i]->setEnabled(drag);
    }
    form->addRow(QStringLiteral("按下点"), Row(this, {points_[0], points_[1]}));
    form->addRow(QStringLiteral("松开点"), Row(this, {points_[2], points_[3]}));
    lineStyle_ = Button(facts_.lineStyle, 6, QStringLiteral("线型"), this);
    fillStyle_ = Button(facts_.fillStyle, 8, QStringLiteral("填充模式"), this);
    colour_ = Line(ActionRecord::ColourWord(facts_.colour), QStringLiteral("颜色"), this);
    colour_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("0x[0-9A-Fa-f]{6}")), colour_));
    for (QWidget* w : {static_cast<QWidget*>(lineStyle_), static_cast<QWidget*>(fillStyle_),
                       static_cast<QWidget*>(colour_)})
        w->setEnabled(figure && facts_.tool > 1);
    form->addRow(QStringLiteral("线型"), lineStyle_);
    form->addRow(QStringLiteral("填充模式"), fillStyle_);
    form->addRow(QStringLiteral("颜色（0xBBGGRR）"), colour_);
    // The three count boxes apply only to figure steps whose tool the picker prompts for.
    const bool counts = figure && Picker::Prompts(facts_.tool);
    const QString pickerNames[3] = {QStringLiteral("个数1"), QStringLiteral("个数2"),
                                    QStringLiteral("个数3")};
    for (int i = 0; i < 3; ++i) {
        // value(i) gives an empty box when the step holds fewer counts.
        picker_[i] = Line(facts_.picker.value(i), pickerNames[i], this);
        picker_[i]->setEnabled(counts);
    }
    form->addRow(QStringLiteral("数字框"), Row(this, {picker_[0], picker_[1], picker_[2]}));
    const bool text = facts_.action == Action::Text;
    text_ = Line(facts_.text, QStringLiteral("文字"), this);
    textSize_ = Line(facts_.textSize, QStringLiteral("字号"), this);
    text_->setEnabled(text);
    textSize_->setEnabled(text);
    form->addRow(QStringLiteral("文字"), text_);
    form->addRow(QStringLiteral("字号"), textSize_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

std::vector<StepChange> StepEditor::Changes() const
{
    std::vector<StepChange> changes;
    StepChange c;
    const QPointF press(points_[0]->value(), points_[1]->value());
    const QPointF release(points_[2]->value(), points_[3]->value());
    // All four coordinate boxes share one enabled state, so the first stands for all. Moving
    // either point sends both points in one change.
    if (points_[0]->isEnabled() && (press != facts_.press || release != facts_.release)) {
        c.what = StepChange::What::Drag;
        c.press = press;
        c.release = release;
        changes.push_back(c);
    }
    if (lineStyle_->isEnabled() && lineStyle_->value() != facts_.lineStyle)
        changes.push_back({StepChange::What::LineStyle, {}, {}, lineStyle_->value(), 0, {}, {}});
    if (fillStyle_->isEnabled() && fillStyle_->value() != facts_.fillStyle)
        changes.push_back({StepChange::What::FillStyle, {}, {}, fillStyle_->value(), 0, {}, {}});
    // mid(2) drops the "0x", so "0x0000FF" reads as 255. Text that fails the validator is ignored
    // by the hasAcceptableInput check below.
    const Colour colour = Colour(colour_->text().mid(2).toUInt(nullptr, 16));
    if (colour_->isEnabled() && colour_->hasAcceptableInput() && colour != facts_.colour)
        changes.push_back({StepChange::What::Colour, {}, {}, 0, colour, {}, {}});
    QStringList counts;
    for (QLineEdit* box : picker_)
        counts << (box->text().trimmed().isEmpty() ? QStringLiteral("0") : box->text().trimmed());
    // Compared with the step's first three counts only.
    if (picker_[0]->isEnabled() && counts != facts_.picker.mid(0, 3))
        changes.push_back({StepChange::What::Picker, {}, {}, 0, 0, counts, {}});
    // A cleared text size or text is treated as no change, not as an empty value.
    if (textSize_->isEnabled() && textSize_->text().trimmed() != facts_.textSize &&
        !textSize_->text().trimmed().isEmpty())
        changes.push_back(
            {StepChange::What::TextSize, {}, {}, 0, 0, {}, textSize_->text().trimmed()});
    // A text runs to the end of the line: it comes last.
    if (text_->isEnabled() && text_->text().trimmed() != facts_.text &&
        !text_->text().trimmed().isEmpty())
        changes.push_back({StepChange::What::Text, {}, {}, 0, 0, {}, text_->text().trimmed()});
    return changes;
}

} // namespace lanqing
