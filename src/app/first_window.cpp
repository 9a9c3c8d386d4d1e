/*
 * Wraps an Editor in a main window. A spin box from 0 to 200 picks the tool number, and a
 * CanvasView inside a scroll area draws. Each stateChanged from the editor refreshes the width and
 * height label and the window title.
 */
#include "app/first_window.h"

#include "app/canvas_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>

namespace lanqing {

FirstWindow::FirstWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(editor_.ws().caption);
    auto* bar = addToolBar(QStringLiteral("作图"));
    bar->addWidget(new QLabel(QStringLiteral("工具号：")));
    auto* tool = new QSpinBox;
    tool->setRange(0, 200);
    bar->addWidget(tool);
    extent_ = new QLabel;
    bar->addWidget(extent_);
    connect(tool, &QSpinBox::valueChanged, this, [this](int n) { editor_.ChooseTool(n); });

    auto* scroll = new QScrollArea;
    scroll->setWidget(new CanvasView(editor_));
    setCentralWidget(scroll);
    // The extent label stays empty until the editor first reports a change.
    connect(&editor_, &Editor::stateChanged, this, [this] {
        extent_->setText(
            QStringLiteral("  △X: %1  △Y: %2").arg(editor_.ws().DxLabel, editor_.ws().DyLabel));
        setWindowTitle(editor_.ws().caption);
    });
    resize(660, 420);
}

} // namespace lanqing
