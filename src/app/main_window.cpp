/*
 * ImageDraw connects the editor to the window's widgets. The constructor builds the editor around
 * its question and clipboard ports, adds the work panel, command bar, menus and step panel, and
 * links the editor's signals to the Sync handlers. Every command from the bar or the menus goes
 * through Run, which tries the document group, then the accessory group, then its own view and
 * help cases. After each state change, Sync copies the workspace into the title, commands and
 * panels. The picker, text and colour windows are created only when the workspace calls for them
 * and are held by QPointer, so deleting them elsewhere clears the field.
 */
#include "app/main_window.h"

#include "app/canvas_frame.h"
#include "app/canvas_size_dialog.h"
#include "app/canvas_widget.h"
#include "app/colour_palette.h"
#include "app/command_set.h"
#include "app/help_windows.h"
#include "app/icons.h"
#include "app/picker_window.h"
#include "app/printing.h"
#include "app/step_panel.h"
#include "app/text_window.h"
#include "app/work_panel.h"
#include "batch/drawing_files.h"
#include "batch/replay.h"
#include "document/files.h"
#include "platform/shell.h"
#include "recovery/journal.h"
#include "recovery/recovery_offer.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace lanqing {

namespace {

constexpr int kClipboardWatchMs = 200;

} // namespace

// Members start in declaration order, so ownQuestions_, questions_ and ownClipboard_ exist before
// editor_ receives pointers to them. Reordering those fields in the class would hand the editor
// unbuilt objects.
ImageDraw::ImageDraw(UserQuestions* questions, ClipboardPort* clipboard)
    : ownQuestions_(this), questions_(questions ? questions : &ownQuestions_),
      ownClipboard_([](const QByteArray& data, QString* why) {
          // The window's own clipboard decodes pasted data with the picture size limit, and the
          // reason for a refusal goes to `why`.
          return DecodePicture(data, kMaxPicturePixels, why);
      }),
      editor_(questions_, clipboard ? clipboard : &ownClipboard_)
{
    editor_.SetReplayers(&ScriptReplayers());
    editor_.SetDrawingPlayer(&ScriptDrawings());
    // This is only the caption; Sync adds the changed mark later.
    setWindowTitle(editor_.ws().caption);
    setWindowIcon(AppIcon());

    work_ = new WorkPanel(editor_, this);
    setCentralWidget(work_);
    // Every triggered command comes back into Run.
    commands_ = new CommandSet(this, [this](Command c) { Run(c); });
    QToolBar* tbar = commands_->BuildBar(this);
    tbar->setMovable(false);
    tbar->setFloatable(false);
    tbar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, tbar);
    commands_->BuildMenus(menuBar());
    menuBar()->setContextMenuPolicy(Qt::PreventContextMenu);
    // The canvas menu reuses the command set's Paste action, so this must come after commands_ is
    // built.
    BuildPopupMenu();
    BuildStepPanel();

    connect(work_->Palette(), &PaletteBar::toolChosen, this, &ImageDraw::SyncAfterToolChoice);
    connect(work_->Frame()->Canvas(), &CanvasWidget::pressed, this, [this] {
        // A press only needs the text window synced while the text tool is chosen.
        if (editor_.ws().state.CurrentTool == kTextTool)
            SyncTextWindow();
    });
    connect(&editor_, &Editor::stateChanged, this, &ImageDraw::Sync);
    connect(&editor_, &Editor::drawingReplaced, this, &ImageDraw::SyncAfterToolChoice);
    connect(&editor_, &Editor::popupMenuRequested, this, [this](float x, float y) {
        const CanvasWidget* canvas = work_->Frame()->Canvas();
        // These coordinates are canvas-image points, turned into widget points before being mapped
        // to the screen. The canvas menu below takes its coordinates as widget points already.
        const QPoint at = canvas->WidgetPointOf(QPoint(static_cast<int>(x), static_cast<int>(y)));
        pm_->popup(canvas->mapToGlobal(at));
    });
    connect(&editor_, &Editor::canvasMenuRequested, this, [this](float x, float y) {
        const QPoint at(static_cast<int>(x), static_cast<int>(y));
        canvasMenu_->popup(work_->Frame()->Canvas()->mapToGlobal(at));
    });
    setAcceptDrops(true);

    // Every 200 ms the editor checks the clipboard, for example to update the state of Paste.
    tm_ = new QTimer(this);
    tm_->setObjectName(QStringLiteral("TM"));
    tm_->setInterval(kClipboardWatchMs);
    connect(tm_, &QTimer::timeout, &editor_, &Editor::WatchClipboard);
    tm_->start();
    // The system clipboard answers the watch as soon as it knows; the timer
    // only reads the answer it keeps, which never waits for another program.
    if (!clipboard)
        connect(&ownClipboard_, &QtClipboard::watchAnswered, &editor_, &Editor::WatchClipboard);

    // The title and bars reflect the editor's state before the window is first sized.
    Sync();
    resize(MinimumOuterSize());
    // This sets the minimum from the current frame; resizeEvent sets it again once the decorations
    // are known.
    ApplyMinimumSize();
    // Where it was closed last time; the first time centred on the screen,
    // wide enough for the style strip to show the canvas size.
    if (!restoreGeometry(SavedWindowGeometry())) {
        if (const QScreen* s = screen()) {
            const QSize room = s->availableGeometry().size();
            // At 96 dpi the default is 800 x 560: 96 * 25 / 3 and 96 * 35 / 6. It is capped by the
            // screen's free area, then grown to the minimum size of 640 x 420 less decorations.
            resize(QSize(std::min(qRound(s->logicalDotsPerInchX() * 25 / 3), room.width()),
                         std::min(qRound(s->logicalDotsPerInchY() * 35 / 6), room.height()))
                       .expandedTo(minimumSize()));
            // Shifts the window so that its centre lands on the centre of the free area.
            move(s->availableGeometry().center() - rect().center());
        }
    }
}

ImageDraw::~ImageDraw()
{
    // A clean exit: the recovery file goes.
    journal_.reset();
    // The child widgets outlive the editor member; nothing may reach it from here on.
    shuttingDown_ = true;
    // Editor signals would otherwise reach Sync while the widgets are being torn down.
    disconnect(&editor_, nullptr, nullptr, nullptr);
    // The widgets' destructor hides the step list's dock, whose handler is
    // this window's: by then only its QWidget part is left.
    if (steps_)
        disconnect(steps_, nullptr, this, nullptr);
    // QPointer gives null for a window already gone, and deleting null does nothing.
    delete picker_.data();
    delete textWindow_.data();
    delete colourPalette_.data();
}

// A drawing that came back after a crash counts as changed: the save
// question comes first, as for a dropped file.
void ImageDraw::OpenAtStart(const QString& path)
{
    // A recovered drawing has ImageChanged set, so OpenChosenFile asks the save question before
    // replacing it. Otherwise the file is opened directly and any error is shown.
    if (editor_.ws().state.ImageChanged) {
        editor_.OpenChosenFile(path);
        return;
    }
    QString error;
    if (!editor_.OpenFile(path, &error))
        questions_->ShowError(error);
}

void ImageDraw::StartRecovery(const QString& folder)
{
    // The journal must exist before the offer, since OfferRecovery is given it.
    journal_ = std::make_unique<RecoveryJournal>(editor_, folder);
    OfferRecovery(folder, editor_, *questions_, ScriptDrawings(), *journal_);
}

void ImageDraw::BuildPopupMenu()
{
    pm_ = new QMenu(QStringLiteral("弹出菜单"), this);
    pm_->setObjectName(QStringLiteral("PM"));
    pm_->addAction(QStringLiteral("复制"), &editor_, &Editor::Copy)
        ->setObjectName(QStringLiteral("PM_Copy"));
    pm_->addAction(QStringLiteral("剪切"), &editor_, &Editor::Cut)
        ->setObjectName(QStringLiteral("PM_Cut"));
    pm_->addAction(QStringLiteral("删除"), &editor_, &Editor::Delete)
        ->setObjectName(QStringLiteral("PM_Del"));
    pm_->addSeparator();
    pm_->addAction(QStringLiteral("取消"), &editor_, &Editor::CancelSelection)
        ->setObjectName(QStringLiteral("PM_Cancel"));
    // A right-click on the canvas beside any block: the clipboard's picture.
    canvasMenu_ = new QMenu(QStringLiteral("画布菜单"), this);
    canvasMenu_->setObjectName(QStringLiteral("CanvasMenu"));
    // Sharing the action lets the menu item follow Paste's enabled state from CommandSet::Sync.
    canvasMenu_->addAction(commands_->Action(Command::Paste));
}

void ImageDraw::Run(Command c)
{
    // Each group returns true when it handled the command, so at most one of them acts.
    if (RunDocumentCommand(c) || RunAccessoryCommand(c))
        return;
    switch (c) {
    case Command::Palette0:
    case Command::Palette1:
    case Command::Palette2:
    case Command::Palette3:
        // This relies on Palette0..Palette3 being consecutive in Command: Palette2 selects palette
        // 2.
        editor_.SelectPalette(static_cast<int>(c) - static_cast<int>(Command::Palette0));
        break;
    case Command::Help:
        ReadMeWindow::ShowReadMe(this);
        break;
    case Command::WebSite:
    case Command::LeaveMessage:
        OpenWebSite();
        break;
    case Command::MailMe:
        OpenMailLink();
        break;
    case Command::About:
        AboutWindow::ShowAbout(this);
        break;
    case Command::ZoomIn:
        work_->Frame()->ZoomIn();
        break;
    case Command::ZoomOut:
        work_->Frame()->ZoomOut();
        break;
    case Command::ActualSize:
        work_->Frame()->ZoomToActualSize();
        break;
    case Command::FitWindow:
        work_->Frame()->ZoomToFit();
        break;
    case Command::PixelGrid:
        editor_.TogglePixelGrid();
        break;
    case Command::StepList:
        // The step list is shown when its command is unchecked and hidden when checked.
        ShowStepList(!editor_.ws().commands.Checked(Command::StepList));
        break;
    default:
        break;
    }
}

// Files, history, clipboard and the turns of the selected block.
bool ImageDraw::RunDocumentCommand(Command c)
{
    struct TurnEntry
    {
        Command command;
        int degrees;
    };
    // Positive degrees turn clockwise and negative ones counter-clockwise.
    static constexpr TurnEntry kTurns[] = {
        {Command::Cw30, 30},   {Command::Cw45, 45},   {Command::Cw60, 60},   {Command::Cw90, 90},
        {Command::Ccw30, -30}, {Command::Ccw45, -45}, {Command::Ccw60, -60}, {Command::Ccw90, -90},
        {Command::Cw1, 1},     {Command::Ccw1, -1}};
    for (const TurnEntry& t : kTurns) {
        if (t.command == c) {
            editor_.Turn(t.degrees);
            return true;
        }
    }
    switch (c) {
    case Command::New:
        editor_.NewImage();
        return true;
    case Command::Open:
        editor_.Open();
        return true;
    case Command::Save:
        editor_.SaveImage();
        return true;
    case Command::Print:
    case Command::PrintPreview:
        // One function serves both commands; the flag is true only for the preview.
        PrintDrawing(this, editor_, c == Command::PrintPreview);
        return true;
    case Command::SaveAs:
        editor_.SaveImageAs();
        return true;
    case Command::Exit:
        // The title bar's close, with its question: the program ends as it
        // ends when the last window is closed.
        close();
        return true;
    case Command::Undo:
        editor_.Undo();
        return true;
    case Command::Redo:
        editor_.Redo();
        return true;
    case Command::Copy:
        editor_.Copy();
        return true;
    case Command::Cut:
        editor_.Cut();
        return true;
    case Command::Paste:
        editor_.Paste();
        return true;
    case Command::Delete:
        editor_.Delete();
        return true;
    case Command::FlipH:
        editor_.FlipHorizontal();
        return true;
    case Command::FlipV:
        editor_.FlipVertical();
        return true;
    default:
        // False lets Run try the next group.
        return false;
    }
}

// The aids, the pen and the desktop shortcut.
bool ImageDraw::RunAccessoryCommand(Command c)
{
    switch (c) {
    case Command::Guides:
        editor_.ToggleGuides();
        return true;
    case Command::Hatch:
        editor_.ToggleHatch();
        return true;
    case Command::Font:
        ChooseFont();
        return true;
    case Command::ForeColor:
        ToggleColourPalette();
        return true;
    case Command::CanvasSize:
        // A cancelled dialog gives nullopt and the canvas stays as it is.
        if (const std::optional<QSize> size =
                CanvasSizeDialog::Ask(editor_.CanvasImage().size(), this))
            editor_.ResizeCanvas(size->width(), size->height());
        return true;
    case Command::DesktopShortcut:
        CreateDesktopShortcut();
        return true;
    default:
        return false;
    }
}

void ImageDraw::Sync()
{
    const Workspace& ws = editor_.ws();
    // A changed picture shows the desktop's usual mark before its name.
    const QString title = (ws.state.ImageChanged ? QStringLiteral("*") : QString()) + ws.caption;
    // The title is set only when it differs, since Sync runs after every state change.
    if (windowTitle() != title)
        setWindowTitle(title);
    commands_->Sync(ws.commands);
    work_->Palette()->Sync();
    work_->Styles()->Sync();
    work_->Frame()->Sync();
}

void ImageDraw::SyncAfterToolChoice()
{
    // The picker is built the first time the workspace says it exists, then only synced while it
    // lives.
    if (editor_.ws().picker.Exists && !picker_)
        picker_ = new PickerWindow(editor_, this);
    if (picker_)
        picker_->Sync();
    SyncTextWindow();
}

void ImageDraw::SyncTextWindow()
{
    // Built the same way as the picker, once the text window is no longer Absent.
    if (editor_.ws().text.Window != TextWindowState::Absent && !textWindow_)
        textWindow_ = new TextWindow(editor_, this);
    if (textWindow_)
        textWindow_->Sync();
}

void ImageDraw::ChooseFont()
{
    const CanvasFont& current = editor_.ws().canvas.Font;
    QFont initial(current.Name);
    initial.setPointSizeF(current.Size);
    initial.setBold(current.Bold);
    initial.setItalic(current.Italic);
    initial.setUnderline(current.Underline);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this, QStringLiteral("字体"));
    // Cancelling the dialog leaves the canvas font unchanged.
    if (!ok)
        return;
    CanvasFont font;
    font.Name = chosen.family();
    font.Size = chosen.pointSizeF();
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    font.Underline = chosen.underline();
    // This font dialog offers no colour: the foreground colour stays.
    editor_.ChooseFont(font, editor_.ws().canvas.ForeColor);
}

void ImageDraw::ToggleColourPalette()
{
    // The editor flips the check first, and the new check then decides whether to delete or show.
    editor_.ToggleColourPalette();
    if (!editor_.ws().commands.Checked(Command::ForeColor)) {
        // Deleting runs the destroyed handler, which now sees the check cleared and does not
        // toggle again.
        delete colourPalette_.data();
        return;
    }
    if (!colourPalette_) {
        colourPalette_ = new ColourPaletteWindow(editor_, this);
        // Closed some other way, the palette takes its check mark with it.
        connect(colourPalette_, &QObject::destroyed, this, [this] {
            // shuttingDown_ stops the handler from reaching the editor while the window is being
            // closed or destroyed.
            if (!shuttingDown_ && editor_.ws().commands.Checked(Command::ForeColor))
                editor_.ToggleColourPalette();
        });
    }
    // Shown on every toggle-on, which also brings back a palette that minimising hid.
    colourPalette_->show();
}

} // namespace lanqing
