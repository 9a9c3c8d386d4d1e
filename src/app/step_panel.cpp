/*
 * Shows the editor's undo history as a list of rows in a dock, and lets the user outline, edit or
 * remove one step. StepListModel reads the history through the Editor on each data() call and
 * keeps only a row count and a signature of the history, so the view rebuilds only when that
 * signature changes. The Editor's stateChanged signal drives StepPanel::Refresh, which refreshes
 * the model, restores the selection and calls Selected. Selected sets the buttons from the step's
 * lock and hands the step's rectangle to PlaceOutline, which positions a rubber band over the
 * canvas. The panel also filters canvas events, so an Alt+left press picks a step instead of
 * reaching a tool.
 */
#include "app/step_panel.h"

#include "app/canvas_widget.h"
#include "app/icons.h"
#include "app/step_editor.h"
#include "interaction/tool_catalog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRubberBand>
#include <QVBoxLayout>

#include <cmath>

namespace lanqing {

namespace {

using Action = StepFacts::Action;

// A null script gets no icon. Drag, click and text steps show their tool's palette icon only when
// the tool number is above 1, and any action not listed falls back to the selection tool's icon.
QIcon IconOf(const StepScript* script)
{
    if (!script)
        return {};
    const StepFacts f = ReadStep(*script);
    switch (f.action) {
    case Action::Drag:
    case Action::Click:
    case Action::Text:
        return f.tool > 1 ? PaletteIcon(f.tool) : QIcon();
    case Action::Flip:
        // Only the word "flip-h" gives the horizontal icon; any other flip word gives the vertical
        // one.
        return CommandIcon(f.word == u"flip-h" ? Command::FlipH : Command::FlipV);
    case Action::Turn:
        // Words starting with "cw" give the clockwise icon; all other turns give the
        // counter-clockwise one.
        return CommandIcon(f.word.startsWith(u"cw") ? Command::Cw1 : Command::Ccw1);
    case Action::Remove:
        return CommandIcon(Command::Delete);
    case Action::Paste:
        return CommandIcon(Command::Paste);
    case Action::Picture:
        return CommandIcon(Command::Open);
    case Action::New:
        return CommandIcon(Command::New);
    case Action::Canvas:
        return CommandIcon(Command::CanvasSize);
    case Action::Change:
        return CommandIcon(Command::StepList);
    default:
        return PaletteIcon(kSelectionTool);
    }
}

} // namespace

StepListModel::StepListModel(const Editor& editor, QObject* parent)
    : QAbstractListModel(parent), editor_(editor)
{
    Refresh();
}

int StepListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children. The count is the rows_ cached by the
    // last Refresh, so it only changes inside a model reset.
    return parent.isValid() ? 0 : rows_;
}

QString StepListModel::Tooltip(std::size_t row) const
{
    // The row must lie within the history; data() checks this before calling.
    const HistoryStep& s = editor_.History().Steps()[row];
    QString tip;
    if (s.script) {
        const StepFacts f = ReadStep(*s.script);
        // A tool tip appears only for drag and click steps with a tool above 0. A lock reason goes
        // on its own line, so "T" and "L" give "T\nL", and with no tool tip the lock alone is
        // returned.
        if (f.tool > 0 && (f.action == Action::Drag || f.action == Action::Click))
            tip = ToolTooltip(f.tool);
    }
    const QString lock = editor_.StepLock(row);
    if (!lock.isEmpty())
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + lock;
    return tip;
}

QVariant StepListModel::data(const QModelIndex& index, int role) const
{
    const UndoHistory& h = editor_.History();
    // This guards against a view asking for a row past the current steps before the next reset.
    if (!index.isValid() || std::size_t(index.row()) >= h.Steps().size())
        return {};
    const std::size_t row = std::size_t(index.row());
    const StepScript* script = h.Steps()[row].script.get();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // The text is the 1-based number, two spaces, then the row text. For example, row 0 gives
        // "1  …", and a step without a script shows "步骤".
        return QStringLiteral("%1  %2").arg(row + 1).arg(script ? StepRowText(*script)
                                                                : QStringLiteral("步骤"));
    case Qt::DecorationRole:
        return IconOf(script);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return Tooltip(row);
    case Qt::ForegroundRole:
        // Rows at or past Position are undone, so with Position 3, rows 3 onward (numbers 4
        // onward) are dimmed. The undone test comes before the lock test, so an undone locked row
        // shows the disabled colour.
        if (row >= h.Position())
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        if (!editor_.StepLock(row).isEmpty())
            return QApplication::palette().color(QPalette::PlaceholderText);
        return {};
    case Qt::FontRole:
        // Only the last applied step is bold: with Position 3 that is row 2. Position 0 makes no
        // row bold.
        if (row + 1 == h.Position()) {
            QFont bold = QApplication::font();
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

bool StepListModel::Refresh()
{
    const UndoHistory& h = editor_.History();
    // The signature holds the step count, the position, the address of the last step's script and
    // the history's byte total. If all four are unchanged there is no reset, so the selection and
    // scroll position survive.
    const Signature now{h.Steps().size(), h.Position(),
                        h.Steps().empty() ? nullptr : h.Steps().back().script.get(), h.Bytes()};
    if (now == shown_)
        return false;
    // rows_ is changed between begin and end so views query the new count only after the reset.
    beginResetModel();
    shown_ = now;
    rows_ = int(h.Steps().size());
    endResetModel();
    return true;
}

StepPanel::StepPanel(Editor& editor, UserQuestions* questions, CanvasWidget* canvas,
                     QWidget* parent)
    : QDockWidget(QStringLiteral("步骤"), parent), editor_(editor), questions_(questions),
      canvas_(canvas)
{
    setObjectName(QStringLiteral("StepPanel"));
    // The dock can be closed and moved but not floated, since the floatable feature is left out.
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    model_ = new StepListModel(editor, this);
    list_ = new QListView(body);
    list_->setObjectName(QStringLiteral("StepList"));
    list_->setAccessibleName(QStringLiteral("步骤"));
    list_->setUniformItemSizes(true);
    list_->setModel(model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list is watched for the Delete key and the canvas for Alt+click picking.
    list_->installEventFilter(this);
    canvas->installEventFilter(this);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    edit_ = new QPushButton(QStringLiteral("修改"), body);
    edit_->setObjectName(QStringLiteral("StepEdit"));
    remove_ = new QPushButton(QStringLiteral("删除"), body);
    remove_->setObjectName(QStringLiteral("StepRemove"));
    buttons->addWidget(edit_);
    buttons->addWidget(remove_);
    layout->addLayout(buttons);
    setWidget(body);
    // The band is a child of the canvas, so it lies over the picture without being drawn into it.
    // Mouse transparency lets clicks pass through to the canvas.
    outline_ = new QRubberBand(QRubberBand::Rectangle, canvas);
    outline_->setObjectName(QStringLiteral("StepOutline"));
    outline_->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &StepPanel::Selected);
    // Clicking the current row emits no currentChanged, so clicked re-runs Selected as well.
    connect(list_, &QListView::clicked, this, &StepPanel::Selected);
    connect(list_, &QListView::doubleClicked, this, &StepPanel::EditSelected);
    connect(edit_, &QPushButton::clicked, this, &StepPanel::EditSelected);
    connect(remove_, &QPushButton::clicked, this, &StepPanel::RemoveSelected);
    connect(&editor_, &Editor::stateChanged, this, &StepPanel::Refresh);
    connect(canvas_, &CanvasWidget::resized, this, &StepPanel::PlaceOutline);
    // The first call fills the list and sets the buttons before any state change arrives.
    Refresh();
}

int StepPanel::SelectedRow() const
{
    const QModelIndex i = list_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void StepPanel::Refresh()
{
    // The row is read before the model refresh because a reset clears the current index. It is
    // restored only if it is still in range.
    const int row = SelectedRow();
    if (model_->Refresh()) {
        if (row >= 0 && row < model_->rowCount())
            list_->setCurrentIndex(model_->index(row));
        // The view scrolls to the last applied step: Position 5 scrolls to row 4, and Position 0
        // scrolls nowhere.
        const int shown = int(editor_.History().Position()) - 1;
        if (shown >= 0)
            list_->scrollTo(model_->index(shown));
    }
    // Selected runs even without a reset, so locks and the outline follow editor changes that
    // leave the rows as they were.
    Selected();
}

void StepPanel::Selected()
{
    const int row = SelectedRow();
    // With no row selected, a prompt acts as the lock: both buttons are disabled and show it as
    // their tooltip. An empty lock enables them with an empty tooltip.
    const QString lock =
        row < 0 ? QStringLiteral("先在列表中选一步。") : editor_.StepLock(std::size_t(row));
    for (QPushButton* b : {edit_, remove_}) {
        b->setEnabled(lock.isEmpty());
        b->setToolTip(lock);
    }
    outlined_ = QRect();
    if (row >= 0) {
        const HistoryStep& s = editor_.History().Steps()[std::size_t(row)];
        // The outline is the union of the before and after rectangles, clipped to the image. For
        // example, (0,0,10,10) and (5,5,10,10) give (0,0,15,15). A result that is empty or off the
        // canvas hides the band.
        outlined_ = (s.rectBefore | s.rectAfter).intersected(editor_.CanvasImage().rect());
    }
    PlaceOutline();
}

void StepPanel::PlaceOutline()
{
    // The band is also hidden while the dock itself is hidden.
    if (outlined_.isEmpty() || !isVisible()) {
        outline_->hide();
        return;
    }
    // The rectangle is mapped from canvas pixels to widget coordinates and grown 2 pixels on every
    // side, so the band frames the step's pixels instead of covering its edges.
    outline_->setGeometry(canvas_->WidgetRectOf(outlined_).adjusted(-2, -2, 2, 2));
    outline_->show();
}

void StepPanel::SelectStep(int row)
{
    // Out-of-range rows are ignored, including the -1 from a pick that found no step.
    if (row < 0 || row >= model_->rowCount())
        return;
    list_->setCurrentIndex(model_->index(row));
    list_->scrollTo(model_->index(row));
    // Setting the same current index emits nothing, so Selected is called directly.
    Selected();
}

void StepPanel::EditSelected()
{
    const int row = SelectedRow();
    // The lock is checked again because a double click and direct calls reach here even while the
    // buttons are disabled.
    if (row < 0 || !editor_.StepLock(std::size_t(row)).isEmpty())
        return;
    StepEditor dialog(editor_.History().Steps()[std::size_t(row)], row + 1, this);
    // The change is made only when the dialog is accepted; any error text from the editor is shown
    // to the user.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!editor_.ChangeStep(std::size_t(row), dialog.Changes(), &error))
        questions_->ShowError(error);
}

void StepPanel::RemoveSelected()
{
    const int row = SelectedRow();
    // The Delete key reaches here whatever the button state, so the same lock check applies.
    if (row < 0 || !editor_.StepLock(std::size_t(row)).isEmpty())
        return;
    QString error;
    if (!editor_.RemoveStep(std::size_t(row), &error))
        questions_->ShowError(error);
}

// Alt+click on the canvas finds the step; the press reaches no tool.
bool StepPanel::PickOnCanvas(QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        // Only an Alt+left press starts picking; all other presses go on to the canvas.
        if (!(e->modifiers() & Qt::AltModifier) || e->button() != Qt::LeftButton)
            return false;
        picking_ = true;
        const Pt p = canvas_->CanvasPixelAt(e->position());
        // Floor maps negative fractions to the pixel below, so -0.5 becomes -1, whereas int
        // truncation would give 0.
        const int row = editor_.StepAt(int(std::floor(p.x)), int(std::floor(p.y)));
        // The signal is sent even for -1, before SelectStep ignores that row.
        emit stepPicked(row);
        SelectStep(row);
        // The press is consumed, and picking_ makes the following moves and release be swallowed
        // too, so no tool sees half a gesture.
        return true;
    }
    if (!picking_)
        return false;
    if (t == QEvent::MouseButtonRelease) {
        picking_ = false;
        return true;
    }
    // While picking, only moves are swallowed; other event types pass through.
    return t == QEvent::MouseMove;
}

bool StepPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == canvas_)
        return PickOnCanvas(event) || QDockWidget::eventFilter(watched, event);
    // Delete in the list removes the selected step and is consumed so the list does not handle it
    // as well.
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        RemoveSelected();
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

} // namespace lanqing
