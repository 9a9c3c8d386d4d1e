/*
 * Builds the canvas size dialog: two spin boxes seeded with the current size, a line stating the
 * limits, a hidden red line for a refused size, and OK and Cancel buttons. OK runs the overridden
 * accept, which checks the pair with Canvas::SizeAllowed and, when it fails, keeps the dialog open
 * with the problem line shown. Ask runs the dialog modally and returns a size only when it was
 * accepted.
 */
#include "app/canvas_size_dialog.h"

#include "raster/canvas.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lanqing {

namespace {

QSpinBox* SideBox(int value, const char* name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The range bounds each side on its own; the limit on the pair is checked only in accept.
    box->setRange(Canvas::kMinSide, Canvas::kMaxSide);
    box->setSuffix(QStringLiteral(" 像素"));
    box->setValue(value);
    box->setAccelerated(true);
    return box;
}

} // namespace

CanvasSizeDialog::CanvasSizeDialog(QSize current, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CanvasSize"));
    setWindowTitle(QStringLiteral("画布大小"));
    width_ = SideBox(current.width(), "CanvasWidth", this);
    height_ = SideBox(current.height(), "CanvasHeight", this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("宽度(&W)："), width_);
    form->addRow(QStringLiteral("高度(&H)："), height_);

    // The pixel limit is shown in units of ten thousand (万) with integer division, so a limit of
    // 4,000,000 would read 400.
    auto* limits = new QLabel(QStringLiteral("每边 %1 至 %2 像素，共不超过 %3 万像素。")
                                  .arg(Canvas::kMinSide)
                                  .arg(Canvas::kMaxSide)
                                  .arg(Canvas::kMaxPixels / 10000),
                              this);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("CanvasSizeProblem"));
    problem_->setStyleSheet(QStringLiteral("color: #C00000"));
    problem_->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(limits);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    // With the width's text selected, a typed number replaces it at once.
    width_->selectAll();
}

QSize CanvasSizeDialog::ChosenSize() const
{
    return QSize(width_->value(), height_->value());
}

void CanvasSizeDialog::accept()
{
    const QSize size = ChosenSize();
    // On a refused size QDialog::accept is not reached, so exec keeps running and the user can
    // correct the numbers.
    if (!Canvas::SizeAllowed(size.width(), size.height())) {
        problem_->setText(
            QStringLiteral("%1 × %2 像素超出了画布的限度。").arg(size.width()).arg(size.height()));
        problem_->show();
        return;
    }
    QDialog::accept();
}

std::optional<QSize> CanvasSizeDialog::Ask(QSize current, QWidget* parent)
{
    // The dialog lives on the stack for the modal exec, and ChosenSize is read before it is
    // destroyed.
    CanvasSizeDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ChosenSize();
}

} // namespace lanqing
