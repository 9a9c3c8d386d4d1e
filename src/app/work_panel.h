#pragma once

#include "app/canvas_zoom.h"
#include "editor/editor.h"

#include <QFrame>
#include <QIcon>
#include <QWidget>

#include <array>
#include <map>
#include <vector>

class QLabel;
class QToolButton;

namespace lanqing {

class CanvasFrame;

// The palette frame with the figure palette: fifty check buttons in two rows
// of twenty-five, showing the images and tooltips of the palette on display.
class PaletteBar : public QFrame
{
    Q_OBJECT

  public:
    static constexpr int kHeight = 57;

    PaletteBar(Editor& editor, QWidget* parent);

    QToolButton* Button(int button) const { return buttons_[button]; }
    // Pressed states from the editor; images and tooltips when the palette changed.
    void Sync();

  signals:
    // A palette button was clicked and the tool choice has run.
    void toolChosen();

  private:
    void ShowPalette(int palette);

    Editor& editor_;
    std::array<QToolButton*, kButtonsPerPalette + 1> buttons_{};
    int shownPalette_ = -1;
    // Each palette's icons, made when the palette is first shown.
    std::map<int, std::vector<QIcon>> icons_;
};

// The style strip along the bottom of the window: the line-style bar, the
// fill-style bar, the drag-extent labels, the view's zoom and the canvas size.
class StyleStrip : public QWidget
{
    Q_OBJECT

  public:
    static constexpr int kHeight = 41;

    StyleStrip(Editor& editor, QWidget* parent);

    QToolButton* LineStyleButton(int button) const { return lineButtons_[button]; }
    QToolButton* FillStyleButton(int button) const { return fillButtons_[button]; }
    void Sync();
    void ShowZoom(Zoom zoom);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* AddLabel(const QString& text, int x, int y, bool green, int minWidth = 30);
    QWidget* AddBar(const char* name, int x, int count);

    Editor& editor_;
    std::array<QToolButton*, 7> lineButtons_{};
    std::array<QToolButton*, 9> fillButtons_{};
    QFrame* border_ = nullptr;
    QLabel* dx_ = nullptr;
    QLabel* dy_ = nullptr;
    QLabel* zoom_ = nullptr;
    QLabel* canvasSize_ = nullptr;
};

// The area under the command bar: the palette frame on top, the canvas
// frame in the middle and the style strip at the bottom, laid out again on
// every size change.
class WorkPanel : public QWidget
{
    Q_OBJECT

  public:
    WorkPanel(Editor& editor, QWidget* parent);

    PaletteBar* Palette() const { return jb_; }
    CanvasFrame* Frame() const { return fpic_; }
    StyleStrip* Styles() const { return setsty_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    PaletteBar* jb_ = nullptr;
    CanvasFrame* fpic_ = nullptr;
    StyleStrip* setsty_ = nullptr;
};

} // namespace lanqing
