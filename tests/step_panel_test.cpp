/*
 * Drives the step panel of the shown main window by hand and checks the results against scripts
 * run through a separate BatchRunner. StepPanelTest shows and exposes the window before each test,
 * so that list rows have rectangles to click. Draw picks a tool and drags in one call. The first
 * test edits a step's count through the modal StepEditor, answered by a zero-delay timer, then
 * deletes a row with Delete and compares the canvas with a direct drawing. The second test
 * Alt-clicks canvas pixels and reads which row the panel makes current.
 */
#include "app/step_editor.h"
#include "app/step_panel.h"
#include "batch/batch.h"
#include "window_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRubberBand>
#include <QTest>
#include <QTimer>

using namespace lanqing;
using namespace lanqing::test;

namespace {

struct StepPanelTest : WindowTest
{
    void SetUp() override
    {
        window.show();
        // The list needs an exposed window to lay out its rows; without this, visualRect in
        // RowCentre would give no usable point for the clicks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QListView* List() const { return window.Steps()->List(); }
    QPoint RowCentre(int row) const
    {
        // The point is in viewport coordinates, which is what the mouse clicks on
        // List()->viewport() expect.
        return List()->visualRect(window.Steps()->Model()->index(row)).center();
    }
    void Draw(int tool, QPointF from, QPointF to)
    {
        editor.ChooseTool(tool);
        editor.Drag({float(from.x()), float(from.y())}, {float(to.x()), float(to.y())});
    }
};

// copy() detaches the image from the runner's canvas, because the runner is destroyed on return.
QImage Drawn(const QString& script)
{
    BatchRunner runner;
    QString error;
    EXPECT_TRUE(runner.RunScript(script, QStringLiteral("direct"), &error)) << error.toStdString();
    return runner.editor().CanvasImage().copy();
}

} // namespace

// The batch case of the step list, done by hand: the spring's turns changed
// in its editor, the incline removed with the Delete key.
TEST_F(StepPanelTest, AnEditAndARemovalThroughThePanelGiveTheDrawingDrawnThatWay)
{
    // These calls make four steps, the count the panel is checked for below. The tool 38 drag
    // carries the count 5, and the fill style takes effect at the tool 24 click.
    Draw(21, {120, 80}, {260, 190});
    editor.ChooseTool(38);
    editor.TypePicker(PickerBox::SP, QStringLiteral("5"));
    editor.Drag({300, 40}, {340, 200});
    Draw(7, {400, 60}, {500, 160});
    editor.ChooseFillStyle(5);
    Draw(24, {450, 110}, {450, 110});

    ASSERT_FALSE(window.Steps()->isVisible());
    // The panel starts hidden. Clicking the bar button labelled "步骤" both shows it and checks the
    // StepList command.
    Bar(QStringLiteral("步骤"))->click();
    ASSERT_TRUE(window.Steps()->isVisible());
    EXPECT_TRUE(ws.commands.Checked(Command::StepList));
    ASSERT_EQ(window.Steps()->Model()->rowCount(), 4);

    // A click outlines the spring's rectangle over the canvas.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(1));
    auto* outline = window.findChild<QRubberBand*>(QStringLiteral("StepOutline"));
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->isVisible());

    bool edited = false;
    // The timer is queued before the double-click, so it fires inside the editor dialog's own
    // modal loop. Without it the double-click would never return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<StepEditor*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->PickerBox(0)->text(), QStringLiteral("5"));
        dialog->PickerBox(0)->setText(QStringLiteral("9"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        edited = true;
    });
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(1));
    // Only true if the dialog opened, showed the old count and was accepted before the
    // double-click returned.
    ASSERT_TRUE(edited);

    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(0));
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_TRUE(questions.errors.isEmpty()) << questions.errors.join(u'\n').toStdString();

    // This is the script that would have drawn the result from the start: the first step left out
    // and the spring drawn with 9 in place of 5.
    const QImage direct = Drawn(QStringLiteral("tool 38\npicker 9\ndrag 300 40 340 200\n"
                                               "tool 7\ndrag 400 60 500 160\n"
                                               "fill-style 5\ntool 24\ndrag 450 110 450 110\n"));
    EXPECT_TRUE(editor.CanvasImage() == direct);
    // The changes are rows too, and Undo takes each back.
    EXPECT_EQ(window.Steps()->Model()->rowCount(), 4);
    // The two Undos take back the deletion and the edit, in that order. Row 0 is then the first
    // drawing step again; the panel prefixes its number and two spaces to the row text.
    editor.Undo();
    editor.Undo();
    EXPECT_EQ(window.Steps()->Model()->data(window.Steps()->Model()->index(0), Qt::DisplayRole),
              QStringLiteral("1  画斜面体 (120, 80)–(260, 190)"));
}

TEST_F(StepPanelTest, AltClickOnTheCanvasSelectsTheLastStepThatChangedThePixel)
{
    Draw(7, {20, 20}, {120, 100});
    Draw(6, {40, 60}, {200, 60});
    CanvasWidget* canvas = Frame()->Canvas();
    // Pixel (20, 40) lies on the first step's outline only. Pixel (100, 60) lies on the second
    // step's line, which is drawn over the inside of the first.
    const QPoint at = canvas->WidgetPointOf(QPoint(20, 40)) + QPoint(0, 0);
    // The Alt-click alone opens the panel and sets the current row; it adds no step, as the last
    // check shows.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::AltModifier, at);
    EXPECT_TRUE(window.Steps()->isVisible());
    EXPECT_EQ(List()->currentIndex().row(), 0);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::AltModifier,
                      canvas->WidgetPointOf(QPoint(100, 60)));
    EXPECT_EQ(List()->currentIndex().row(), 1);
    // Nothing was drawn by the clicks.
    EXPECT_EQ(editor.History().Steps().size(), 2u);
}
