#pragma once

#include "editor/editor.h"

#include <QMainWindow>

class QLabel;

namespace lanqing {

// A plain window around the canvas with a tool number box, enough to draw
// every figure through the core.
class FirstWindow : public QMainWindow
{
    Q_OBJECT

  public:
    explicit FirstWindow(QWidget* parent = nullptr);

  private:
    Editor editor_;
    QLabel* extent_ = nullptr;
};

} // namespace lanqing
