#pragma once

#include "editor/editor.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace lanqing {

// The count picker: a small frameless window over the lower right corner of
// the main window with up to three boxes whose numbers some figures read.
// It shows what the editor's picker holds; typed texts go to the editor,
// which corrects them, and the corrected text is shown back.
class PickerWindow : public QWidget
{
    Q_OBJECT

  public:
    PickerWindow(Editor& editor, QWidget* mainWindow);

    // Captions, texts, shown boxes and visibility from the editor's picker.
    // A new picker (after the tool choice destroyed the old one) is placed
    // afresh against the main window.
    void Sync();

  private:
    QComboBox* MakeBox(PickerBox box, const char* name, QPoint at);
    void Place();

    Editor& editor_;
    QWidget* main_;
    QLabel* pl_ = nullptr;
    QLabel* zl_ = nullptr;
    QComboBox* sp_ = nullptr;
    QComboBox* sz_ = nullptr;
    QComboBox* cs_ = nullptr;
    int placedGeneration_ = -1;
};

} // namespace lanqing
