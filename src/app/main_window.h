#pragma once

#include "app/colour_palette.h"
#include "app/picker_window.h"
#include "app/text_window.h"
#include "app/window_questions.h"
#include "editor/editor.h"
#include "platform/clipboard.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QMenu;
class QTimer;

namespace lanqing {

class CommandSet;
class RecoveryJournal;
class StepPanel;
class WorkPanel;

// The main window: command bar and menus, the figure palette, the canvas
// in its frame and the style strip. It hands every user action to the
// editor and shows the editor's state after each one.
class ImageDraw : public QMainWindow
{
    Q_OBJECT

  public:
    // The questions and the clipboard default to the window's dialogs and the
    // system clipboard.
    explicit ImageDraw(UserQuestions* questions = nullptr, ClipboardPort* clipboard = nullptr);
    ~ImageDraw() override;

    Editor& editor() { return editor_; }
    CommandSet& Commands() const { return *commands_; }
    WorkPanel& Work() const { return *work_; }
    StepPanel* Steps() const { return steps_; }
    PickerWindow* Picker() const { return picker_; }
    TextWindow* TextTool() const { return textWindow_; }
    ColourPaletteWindow* ColourPalette() const { return colourPalette_; }
    // Opens the picture or drawing file named on the command line, as Open
    // does without its dialog (asking first when a drawing recovered at start
    // would be replaced); a file that cannot be read is reported as Open
    // reports it.
    void OpenAtStart(const QString& path);
    // Keeps the drawing in a recovery file in `folder` from now on, after
    // offering the drawings that crashed windows left there.
    void StartRecovery(const QString& folder);
    RecoveryJournal* Journal() const { return journal_.get(); }
    // 6 2/3 by 4 3/8 inches at the screen's logical resolution.
    QSize MinimumOuterSize() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildPopupMenu();
    void Run(Command c);
    bool RunDocumentCommand(Command c);
    bool RunAccessoryCommand(Command c);
    void Sync();
    void SyncAfterToolChoice();
    void SyncTextWindow();
    void ChooseFont();
    void ToggleColourPalette();
    void CloseSatellites();
    void ApplyMinimumSize();
    // The "步骤" dock, shown as the settings remember it.
    void BuildStepPanel();
    void ShowStepList(bool shown);

    WindowQuestions ownQuestions_;
    UserQuestions* questions_ = nullptr;
    QtClipboard ownClipboard_;
    Editor editor_;
    CommandSet* commands_ = nullptr;
    WorkPanel* work_ = nullptr;
    StepPanel* steps_ = nullptr;
    QMenu* pm_ = nullptr;
    QMenu* canvasMenu_ = nullptr;
    QTimer* tm_ = nullptr;
    QPointer<PickerWindow> picker_;
    QPointer<TextWindow> textWindow_;
    QPointer<ColourPaletteWindow> colourPalette_;
    // After the editor, so that it goes first.
    std::unique_ptr<RecoveryJournal> journal_;
    bool shuttingDown_ = false;
};

} // namespace lanqing
