#pragma once

#include <QLabel>

namespace lanqing {

// A label that reports a left click: press and release over it.
class ClickableLabel : public QLabel
{
    Q_OBJECT

  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};

} // namespace lanqing
