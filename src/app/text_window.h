#pragma once

#include "editor/editor.h"

#include <QWidget>

class QComboBox;

namespace lanqing {

// The text tool's window: size box, entry with unit presets, OK and Cancel,
// and the pad of symbols. Every change goes to the editor, which previews
// the text on the canvas; the window shows what the editor's text model
// holds and appears or disappears with it.
class TextWindow : public QWidget
{
    Q_OBJECT

  public:
    TextWindow(Editor& editor, QWidget* mainWindow);

    // Entry, size and visibility from the editor. A click on the canvas that
    // opened the window moves it into the main window's lower right corner
    // and gives the entry the keyboard focus.
    void Sync();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter means "确定" and Esc "取消", wherever the keyboard focus is.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void AddControls(QWidget* frame);
    void AddSymbolPad(QWidget* frame);
    void PlaceAtCorner();
    bool AnswerKey(const QKeyEvent* event);

    Editor& editor_;
    QWidget* main_;
    QComboBox* size_ = nullptr;
    QComboBox* entry_ = nullptr;
    int seenOpenCount_ = 0;
};

} // namespace lanqing
