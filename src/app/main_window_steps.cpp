/*
 * Builds the step list dock on the right of the main window and keeps three things in step:
 * whether the dock is shown, the checked state of the StepList command, and the stored window
 * setting. BuildStepPanel restores the stored state once at start. After that, ShowStepList is the
 * one place that changes all three together and then calls Sync.
 */
#include "app/canvas_frame.h"
#include "app/canvas_widget.h"
#include "app/main_window.h"
#include "app/step_panel.h"
#include "app/work_panel.h"
#include "platform/settings.h"

namespace lanqing {

namespace {

const QString kStepListKey = QStringLiteral("Window/StepList");

} // namespace

void ImageDraw::BuildStepPanel()
{
    // The panel is given the canvas of the work panel's frame, so the work panel must already be
    // built when this runs.
    steps_ = new StepPanel(editor_, questions_, work_->Frame()->Canvas(), this);
    addDockWidget(Qt::RightDockWidgetArea, steps_);
    // The dock's own close button is the command's too.
    connect(steps_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // Only a dock the user closes while the window is up unchecks the command. Hiding that
        // comes with shutting down or minimising leaves the command and the stored setting as they
        // were.
        if (!shuttingDown_ && !isMinimized() && isVisible() && !visible &&
            editor_.ws().commands.Checked(Command::StepList))
            ShowStepList(false);
        // The outline is placed again on every visibility change, whether or not the command
        // changed.
        steps_->PlaceOutline();
    });
    // Picking a step while the list is unchecked shows it and stores it as shown.
    connect(steps_, &StepPanel::stepPicked, this, [this](int) {
        if (!editor_.ws().commands.Checked(Command::StepList))
            ShowStepList(true);
    });
    // With no stored value, the list starts hidden.
    const bool shown = Settings().value(kStepListKey, false).toBool();
    editor_.ws().commands.SetChecked(Command::StepList, shown);
    steps_->setVisible(shown);
}

void ImageDraw::ShowStepList(bool shown)
{
    editor_.ws().commands.SetChecked(Command::StepList, shown);
    steps_->setVisible(shown);
    // The choice is written at once, so the next start restores it.
    Settings().setValue(kStepListKey, shown);
    Sync();
}

} // namespace lanqing
