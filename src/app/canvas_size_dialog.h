#pragma once

#include <QDialog>
#include <QSize>

#include <optional>

class QLabel;
class QSpinBox;

namespace lanqing {

// "画布大小…": the canvas's width and height in pixels, to be typed anew.
// OK is accepted only for a size the canvas can take; otherwise the dialog
// stays open and says why.
class CanvasSizeDialog : public QDialog
{
    Q_OBJECT

  public:
    CanvasSizeDialog(QSize current, QWidget* parent);

    QSize ChosenSize() const;
    // The size the user asks for, or no value when the dialog was cancelled.
    static std::optional<QSize> Ask(QSize current, QWidget* parent);

  public slots:
    void accept() override;

  private:
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QLabel* problem_ = nullptr;
};

} // namespace lanqing
