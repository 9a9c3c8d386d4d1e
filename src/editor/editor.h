#pragma once

#include "document/file_commands.h"
#include "editor/drawing_player.h"
#include "history/action_record.h"
#include "history/history.h"
#include "history/replayer.h"
#include "history/step_script.h"
#include "interaction/pointer.h"
#include "vector/vector_picture.h"
#include "workspace/questions.h"
#include "workspace/workspace.h"

#include <QObject>
#include <QRect>

namespace lanqing {

enum class Key
{
    Left,
    Right,
    Up,
    Down,
    Delete,
    Backspace,
    Decimal,
    Ctrl,
    Other
};

// The drawing core: owns the shared state, the canvas and its backup, the
// selection, the history and the pen, and offers the user's actions. The main
// window forwards its events here and reflects the state; the batch mode and
// the tests call the same actions. After each action the editor reports the
// part of the canvas to repaint and that the rest of its state may have changed.
class Editor : public QObject
{
    Q_OBJECT

  public:
    explicit Editor(UserQuestions* questions = nullptr, ClipboardPort* clipboard = nullptr,
                    QObject* parent = nullptr);

    Workspace& ws() { return ws_; }
    const Workspace& ws() const { return ws_; }
    const QImage& CanvasImage() const { return ws_.canvas.Image(); }
    void SetQuestions(UserQuestions* questions) { questions_ = questions; }
    void SetClipboard(ClipboardPort* clipboard);

    // The actions that made the drawing, as a script (see ActionRecord).
    // A replaying editor records nothing.
    ActionRecord& Record() { return record_; }
    void SetRecording(bool on) { recording_ = on; }
    // What replays the record (snapshots, finer exports); without one the
    // record only grows and a finer export is refused.
    void SetReplayers(ReplayerFactory* replayers) { replayers_ = replayers; }
    // The steps Undo and Redo walk through; each knows the record entries
    // that made it.
    const UndoHistory& History() const { return history_; }
    void SetHistoryBudget(qint64 bytes) { history_.SetBudget(bytes); }
    // A replay that will never undo keeps no steps (see UndoHistory).
    void KeepNoHistory() { history_.KeepNoSteps(); }
    // What plays drawing files (".lqs"); without one, Open refuses them.
    void SetDrawingPlayer(DrawingPlayer* player) { player_ = player; }
    // This editor takes `from`'s drawing: the canvas, the pen, the tool, the
    // selection, the record and the history (`from` starts afresh). The aids
    // shown (guides, hatch, colour palette), the clipboard and whatever was
    // handed in stay this editor's.
    void TakeDrawing(Editor& from);
    // The drawing came back after a crash: it counts as changed wherever
    // Undo and Redo go, for no state of it was saved.
    void MarkRecovered();
    // Nothing to undo or redo from here; the picture marked changed or not
    // (the first lines of a snapshot of the record end with this).
    void StartHistory(bool changed);
    bool Recording() const { return recording_; }
    // A replaying editor records, so that its steps can be changed as the
    // replayed ones were, but never restarts its record from a snapshot.
    void SetRecordRestarts(bool on) { restarts_ = on; }

    // What the canvas shows becomes a step now, as a press on it would make
    // it (the text of an open text window), unless a drag is going on.
    void CommitNow();

    // The steps of the history, as the step list shows them (History().Steps()).
    // Why step `index` cannot be changed or removed; empty when it can.
    QString StepLock(std::size_t index) const;
    // Step `index` changed, and the drawing replayed from it to the end so
    // that later steps follow; the change is one step, which Undo takes
    // back. False with the reason when the change does not fit the step.
    bool ChangeStep(std::size_t index, const StepChange& change, QString* error = nullptr);
    // Several changes of one step, as one step.
    bool ChangeStep(std::size_t index, const std::vector<StepChange>& changes,
                    QString* error = nullptr);
    // Step `index` removed and the rest replayed, as one step.
    bool RemoveStep(std::size_t index, QString* error = nullptr);
    // The last step done that changed the canvas pixel (x, y); -1 for none.
    int StepAt(int x, int y) const;

    // Mouse on the canvas.
    void Press(MouseButton button, float x, float y);
    void Move(float x, float y);
    void Release(MouseButton button, float x, float y);
    void Drag(Pt from, Pt to);

    // Palettes and tools.
    void ClickToolButton(int button);
    void SelectPalette(int palette);
    void ChooseTool(int tool);
    void TypePicker(PickerBox box, const QString& text);

    // Pen.
    void ChooseLineStyle(int button);
    void ChooseFillStyle(int button);
    void PickColour(Colour colour);
    void ChooseFont(const CanvasFont& font, Colour colour);

    // Canvas size (the resize handles).
    // False when the size is beyond what the canvas can be; nothing changes then.
    bool ResizeCanvas(int width, int height);

    // Text window.
    void TextEntry(const QString& entry);
    void TextSymbol(int index);
    void TextSize(const QString& size);
    void TextOk();
    void TextCancel();

    // History and files. The dialog variants ask through the questions
    // interface; the File variants act without a dialog. They return whether
    // the operation did its work; `error` receives the reason of a failure.
    // Undo and Redo do nothing while their command is disabled. NewImage
    // returns true when it cleared the canvas, Open when it loaded a picture.
    // SaveImage writes the picture's own file again when it has one the
    // program writes, SaveImageAs always asks.
    bool Undo();
    bool Redo();
    bool NewImage();
    bool Open();
    // Open with the file chosen already (a file dropped on the window): the
    // save question first, then the picture, without the open dialog.
    bool OpenChosenFile(const QString& path);
    bool SaveImage();
    bool SaveImageAs();
    // A drawing file (known by its content, not its name) is played through
    // the drawing player: the drawing comes back with its history, counting
    // as unchanged, and a file that fails leaves everything as it was.
    bool OpenFile(const QString& path, QString* error = nullptr);
    // Open with the picture at hand instead of a file.
    bool OpenPicture(const QImage& picture, QString* error = nullptr);
    bool SaveFile(const QString& path, QString* error = nullptr,
                  PictureFormat format = PictureFormat::Bmp);
    // Writes the drawing as a PNG drawn `scale` times finer (the record
    // replayed on a finer canvas), at 96 x scale dots per inch so that it
    // prints at the size of the canvas. An export: the canvas, the record,
    // the caption and the changed flag stay. Notes say what could only be
    // enlarged.
    bool SaveScaled(const QString& path, int scale, QString* error = nullptr);
    // Writes the drawing file: the record, which reopens with its history.
    // The picture counts as saved.
    bool SaveDrawing(const QString& path, QString* error = nullptr);
    // Writes the drawing as an SVG or PDF picture, as the name's suffix says,
    // drawn from the record: lines, shapes, fills and text as vector shapes,
    // what came as pixels as bitmaps (see RenderVector). An export like
    // SaveScaled. With `transparent` the canvas's untouched white is left out.
    bool SaveVector(const QString& path, bool transparent, QString* error = nullptr);
    // What the save dialog chose when it is an export (IsExport): a finer or
    // transparent PNG, an SVG or PDF picture.
    bool SaveExport(const SaveTarget& target, QString* error = nullptr);
    // The drawing as the operations that made it (printing, vector copies).
    bool VectorDrawing(VectorPicture* out, QString* error = nullptr);
    // Close request of the main window: true when the window may close.
    bool CloseRequest();

    // Selected block, clipboard, rotation. Mouse on the selection frame comes
    // in canvas pixels; BlockMove acts only while the left button is down. A
    // right-button release emits popupMenuRequested. Keys are those of the
    // canvas: arrows nudge on release, Delete, Backspace and the keypad
    // decimal key delete on release, Ctrl is tracked for copy-drags.
    void BlockPress(MouseButton button, float x, float y);
    void BlockMove(float x, float y, bool leftDown = true);
    void BlockRelease(MouseButton button, float x, float y);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void Copy();
    void Cut();
    void Delete();
    // False when the clipboard holds no picture, or one too large to paste
    // (reported through ShowError).
    bool Paste();
    // Another program puts a picture on the clipboard (the batch mode's own).
    void PutOnClipboard(const QImage& picture);
    void CancelSelection();
    // The canvas got the focus back while its resize handles were hidden.
    void CanvasFocusGained();
    void FlipHorizontal();
    void FlipVertical();
    // Adds `degrees` (clockwise positive) to the block's total turn. False
    // when the turned block would be too large (reported through ShowError).
    bool Turn(int degrees);

    // Text written straight onto the canvas at (x, y) in the canvas font and
    // foreground colour, as the text tool writes it (the batch mode's labels).
    void Label(float x, float y, const QString& text);

    // Check marks of the aids.
    void ToggleGuides();
    void ToggleHatch();
    void ToggleColourPalette();

    // The view: its zoom is no part of the drawing and nothing of it is
    // recorded; only the states of the view's commands follow it.
    void ZoomChanged(bool largest, bool smallest, bool gridZoom);
    void TogglePixelGrid();

  signals:
    void canvasChanged(QRect area);
    void stateChanged();
    void popupMenuRequested(float x, float y);
    // A right-click on the canvas outside a block while the clipboard holds
    // a picture: the canvas menu offers Paste.
    void canvasMenuRequested(float x, float y);
    // The whole drawing was replaced (a drawing file opened or recovered):
    // the tool's satellite windows may have to follow.
    void drawingReplaced();

  private:
    void Flush(bool nudge = false);
    // Makes a history step of what the canvas changed, unless a drag or the
    // text window is still going on (or `always`).
    void CommitStep(bool nudge = false, bool always = false);
    // After New image or Open: a step of its own, the state last opened.
    void CommitAsOpened();
    // Save (the picture's own file when it has one) or Save as (`asking`).
    bool SaveWith(bool asking);
    void Note(const QString& line);
    // Starts the record afresh from a snapshot when it has grown past its
    // size, or when `always`, if a snapshot can give the present state exactly.
    void RestartRecord(bool always);
    bool OpenDrawingFile(const QString& path, QString* error);
    // What CommitStep hands the history: the step's entries since its start.
    std::shared_ptr<const StepScript> ScriptSinceStart() const;
    void MarkScriptStart(bool follows);
    // Change or removal (no `change`) of step `index`, as one step.
    bool ReplaceStep(std::size_t index, const std::vector<StepChange>* changes, QString* error);
    // The replay of steps [from, Position()) with `index` changed or removed.
    bool ReplayChanged(std::size_t from, std::size_t index, const std::vector<StepChange>* changes,
                       std::vector<HistoryStep>* made, QImage* canvas, QString* error) const;
    // The drawing file written and the caption naming it (no flush).
    bool WriteDrawing(const QString& path, QString* error);
    // The savers of the save dialog; `exported` is set when a finer PNG was written.
    EditorSavers Savers(bool* exported);
    // The selected block as an SVG picture cut from the drawing, when the
    // block shows the canvas as it is there and the record gives the drawing.
    QByteArray BlockAsVector();

    Workspace ws_;
    ActionRecord record_;
    UndoHistory history_;
    ActionRecord::Mark stepStart_; // where the record stood at the last step
    qint64 actions_ = 0;           // actions noted, recorded or not
    bool recording_ = true;
    bool restarts_ = true;
    // Where the next step's lines start (after the last step made, Undo or
    // Redo), the state there, and whether they follow a step made.
    ActionRecord::Mark scriptStart_;
    StepScript nextStart_;
    bool scriptFollows_ = false;
    QImage lastCopy_;          // what this editor last put on the clipboard
    int actionsToNextTry_ = 0; // actions before the next snapshot may be tried
    UserQuestions* questions_ = nullptr;
    ReplayerFactory* replayers_ = nullptr;
    DrawingPlayer* player_ = nullptr;
    ClipboardPort* clipboard_ = nullptr;
    MemoryClipboard ownClipboard_;

  public:
    // The clipboard watch: Paste is usable exactly while the clipboard holds a picture.
    void WatchClipboard();
};

} // namespace lanqing
