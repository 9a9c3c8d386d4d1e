#pragma once

#include "history/history.h"
#include "history/step_script.h"

#include <QDialog>

#include <vector>

class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace lanqing {

// The editor of one step: what it was made with (the press and release
// points, the line style, fill style and colour, the count picker's
// values, for text the text and its size), each field where it applies.
// "确定" gives the fields changed as changes of the step.
class StepEditor : public QDialog
{
    Q_OBJECT

  public:
    StepEditor(const HistoryStep& step, int number, QWidget* parent);
    std::vector<StepChange> Changes() const;

    QDoubleSpinBox* Point(int i) const { return points_[i]; }
    QLineEdit* PickerBox(int i) const { return picker_[i]; }
    QLineEdit* Text() const { return text_; }

  private:
    StepFacts facts_;
    QDoubleSpinBox* points_[4] = {};
    QSpinBox* lineStyle_ = nullptr;
    QSpinBox* fillStyle_ = nullptr;
    QLineEdit* colour_ = nullptr;
    QLineEdit* picker_[3] = {};
    QLineEdit* text_ = nullptr;
    QLineEdit* textSize_ = nullptr;
};

} // namespace lanqing
