#pragma once

#include "editor/editor.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace lanqing {

// The foreground-colour palette: a small frameless window over the lower left
// corner of the main window with 32 swatches, the sample "当前" in the
// current colour and "更多", which opens the colour dialog.
class ColourPaletteWindow : public QWidget
{
    Q_OBJECT

  public:
    ColourPaletteWindow(Editor& editor, QWidget* mainWindow);

    // The sample's colour from the editor.
    void Sync();

    // The colour dialog opens at the colour it (or the font dialog) returned
    // last; the main window's font dialog reports its colour here.
    static QColor LastDialogColour();
    static void SetLastDialogColour(const QColor& colour);

    // How the colour is asked for: the system colour dialog unless replaced
    // (tests answer without a dialog). No value means cancelled.
    using ColourQuestion =
        std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;
    static void SetColourQuestion(ColourQuestion question);

  private:
    void AddSwatches(QWidget* frame);
    void MoreColours();

    Editor& editor_;
    QLabel* sample_ = nullptr;
};

} // namespace lanqing
