#pragma once

#include "editor/editor.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QToolButton;

namespace lanqing {

// The style strip along the bottom of the window: the line-style bar, the
// fill-style bar and the drag-extent labels.
class StyleStrip : public QWidget
{
    Q_OBJECT

  public:
    static constexpr int kHeight = 41;

    StyleStrip(Editor& editor, QWidget* parent);

    QToolButton* LineStyleButton(int button) const { return lineButtons_[button]; }
    QToolButton* FillStyleButton(int button) const { return fillButtons_[button]; }
    void Sync();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* AddLabel(const QString& text, int x, int y, bool green);
    QWidget* AddBar(const char* name, int x, int count);

    Editor& editor_;
    std::array<QToolButton*, 7> lineButtons_{};
    std::array<QToolButton*, 9> fillButtons_{};
    QFrame* border_ = nullptr;
    QLabel* dx_ = nullptr;
    QLabel* dy_ = nullptr;
};

} // namespace lanqing
