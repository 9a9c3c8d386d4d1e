/*
 * Drives the main window, ImageDraw, through habits a user relies on: the exit question, Save and
 * Save As targets, the caption's change mark, remembered geometry, dropped files, the canvas-size
 * dialog, tooltips and accessible names, and the canvas's right-click menu. Questions are answered
 * by ScriptedQuestions, which also counts the questions and dialogs it was asked. The Habits
 * fixture extends WindowTest by pointing XDG_CONFIG_HOME at a temporary folder for its whole life,
 * so settings the window writes stay in that test. It also offers helpers to draw one stroke and
 * to write small pictures of one colour. Real modal dialogs are reached through
 * QTimer::singleShot(0), whose callback runs inside the dialog's own event loop.
 */
#include "app/canvas_size_dialog.h"
#include "app/window_questions.h"
#include "test_support.h"
#include "window_support.h"

#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// A window whose settings live in a folder of the test's own.
struct Habits : WindowTest
{
    // The old value is read in the initializer and the new one is set in the body, after
    // `settings` exists; the destructor puts the saved value back.
    Habits() : kept(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    }
    ~Habits() override { qputenv("XDG_CONFIG_HOME", kept); }

    QByteArray kept;

    void Draw(QPoint from, QPoint to)
    {
        // The tool button is clicked only when tool 7 is not already current.
        if (ws.state.CurrentTool != 7)
            Tool(7)->click();
        // One press, one move and one release with no button held: a single drag from `from` to
        // `to`.
        SendMouse(Canvas(), QEvent::MouseButtonPress, from);
        SendMouse(Canvas(), QEvent::MouseMove, to);
        SendMouse(Canvas(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // A 40-by-30 picture of one colour, written into `files` under `name` in `format`; the path is
    // returned for opening or dropping.
    QString Picture(const char* name, Qt::GlobalColor colour, const char* format = "BMP")
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = files.filePath(QString::fromUtf8(name));
        picture.save(path, format);
        return path;
    }

    QTemporaryDir settings, files;
};

} // namespace

// "退出" asks what the title-bar close asks, and its answers do the same.
TEST(WindowExit, AsksTheCloseQuestionWithItsThreeAnswers)
{
    const QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("exit.bmp"));
    struct Case
    {
        Answer answer;
        std::optional<QString> savePath;
        bool closes;
        const char* why;
    };
    const Case kCases[] = {
        {Answer::Cancel, {}, false, "Cancel keeps the window and the drawing"},
        {Answer::No, {}, true, "No closes without saving"},
        {Answer::Yes, saved, true, "Yes saves, then closes"},
    };
    // Each case gets a fresh window and fresh questions, so the counts start at zero and the
    // window closed in the case before plays no part.
    for (const Case& c : kCases) {
        ScriptedQuestions questions;
        questions.answer = c.answer;
        questions.savePath = c.savePath;
        MemoryClipboard clipboard;
        ImageDraw window(&questions, &clipboard);
        window.show();
        // The drag marks the picture as changed, so Exit has a question to ask.
        window.editor().ChooseTool(7);
        window.editor().Drag({10, 10}, {60, 40});
        window.findChild<QAction*>(QStringLiteral("Menu_File_Exit"))->trigger();
        // Exactly one save question is asked whatever the answer, and it offers Cancel.
        EXPECT_EQ(questions.saveQuestions, 1) << c.why;
        EXPECT_TRUE(questions.questionHadCancel) << c.why;
        EXPECT_EQ(window.isVisible(), !c.closes) << c.why;
        // The drawing is still on the canvas after every answer, No and Yes included.
        EXPECT_GT(CountNonWhite(window.editor().CanvasImage()), 0) << c.why;
    }
    // Only the Yes case scripted a save path, so this file can come only from that case.
    EXPECT_TRUE(QFile::exists(saved));
}

// Ctrl+S writes the picture's own file again, unasked, in its own format;
// "另存为…" always asks; a file the program does not write is asked for.
TEST_F(Habits, SaveWritesThePicturesOwnFileAndSaveAsAlwaysAsks)
{
    QAction* saveAs = Menu("Menu_File_SaveAs");
    ASSERT_NE(saveAs, nullptr);
    EXPECT_EQ(saveAs->text(), QStringLiteral("另存为…"));
    EXPECT_EQ(saveAs->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));

    const QString png = Picture("sheet.png", Qt::yellow, "PNG");
    // The opened PNG becomes the picture's file, so the Save below has a target without asking.
    window.OpenAtStart(png);
    Draw({5, 5}, {30, 20});
    Menu("Menu_File_Save")->trigger();
    EXPECT_EQ(questions.saveDialogs, 0) << "the opened file is written again";
    QFile written(png);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The first four bytes are the PNG signature, so the file was not rewritten in some other
    // format.
    EXPECT_TRUE(written.read(4) == "\x89PNG") << "in its own format";
    written.close();
    EXPECT_TRUE(SamePixels(QImage(png), editor.CanvasImage()));

    // The scripted answer for the Save As dialog is a .bmp name, so later reads use BMP.
    questions.savePath = files.filePath(QStringLiteral("copy.bmp"));
    saveAs->trigger();
    EXPECT_EQ(questions.saveDialogs, 1);
    ASSERT_TRUE(QFile::exists(*questions.savePath));
    Draw({40, 5}, {70, 20});
    Menu("Menu_File_Save")->trigger();
    EXPECT_EQ(questions.saveDialogs, 1) << "the file saved as is the picture's file now";
    EXPECT_TRUE(SamePixels(QImage(*questions.savePath, "BMP"), editor.CanvasImage()));

    window.OpenAtStart(Picture("photo.jpg", Qt::blue, "JPEG"));
    // With no path scripted, only the dialog count shows what Save did.
    questions.savePath.reset();
    Menu("Menu_File_Save")->trigger();
    EXPECT_EQ(questions.saveDialogs, 2) << "a JPEG is not written back: the dialog asks";
}

TEST_F(Habits, TheCaptionMarksAChangedPicture)
{
    // kStartCaption is the caption before any change; a change adds a leading '*'. Answer No lets
    // New go ahead without saving, and the caption then names the new image with no mark.
    EXPECT_EQ(window.windowTitle(), kStartCaption);
    Draw({10, 10}, {60, 40});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("*") + kStartCaption);
    questions.answer = Answer::No;
    Menu("Menu_File_New")->trigger();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("※岚青※～～新建图像"));
}

// The window comes back where and as large as it was closed.
TEST_F(Habits, TheWindowRemembersItsSizeAndPlace)
{
    window.show();
    window.setGeometry(QRect(QPoint(40, 30), window.MinimumOuterSize() + QSize(60, 50)));
    // Read back after setGeometry, so the comparison uses the geometry the window actually took
    // rather than the rectangle that was asked for.
    const QRect closedAt = window.geometry();
    ASSERT_TRUE(window.close());

    ScriptedQuestions otherQuestions;
    // A second window with its own questions but the fixture's clipboard; its geometry is checked
    // before it is shown, so it must come from the settings the first window left.
    ImageDraw again(&otherQuestions, &clipboard);
    EXPECT_EQ(again.geometry(), closedAt);
}

// A file dropped on the window is opened as Open opens it: the question
// first, and Cancel keeps the drawing.
TEST_F(Habits, ADroppedFileOpensAfterTheSaveQuestion)
{
    window.show();
    Draw({10, 10}, {60, 40});
    const QImage drawing = editor.CanvasImage();
    const QString path = Picture("dropped.bmp", Qt::red);
    // Delivers the drop the way a real drag does: a drag-enter that must be accepted, then the
    // drop at the same point carrying the file's URL.
    auto drop = [&] {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        EXPECT_TRUE(enter.isAccepted()) << "a picture file may be dropped";
        QDropEvent event(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
        // Lets queued events run before the checks look at the canvas.
        QTest::qWait(10);
    };
    questions.answer = Answer::Cancel;
    drop();
    // Cancel stops the open after its one question.
    EXPECT_EQ(questions.saveQuestions, 1);
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), drawing)) << "Cancel keeps the drawing";

    questions.answer = Answer::No;
    drop();
    EXPECT_EQ(questions.saveQuestions, 2);
    // The file arrived with the drop, so Open's dialog never appears.
    EXPECT_EQ(questions.openDialogs, 0) << "the dropped file needs no dialog";
    // Pixel (20, 20) lies inside the 40-by-30 red picture that was dropped.
    EXPECT_EQ(PixelAt(editor.CanvasImage(), 20, 20), 0x000000FFu) << "the picture is open";
    EXPECT_TRUE(ws.caption.endsWith(path));
}

// "画布大小…" takes a width and a height within the canvas's limits; the
// style strip shows the canvas size.
TEST_F(Habits, TheCanvasSizeDialogTakesNumbersWithinTheLimits)
{
    window.show();
    QAction* item = Menu("Menu_Tools_CanvasSize");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("画布大小…"));
    const auto* sizeLabel = Child<QLabel>("CanvasSizeLb");
    ASSERT_NE(sizeLabel, nullptr);
    EXPECT_EQ(sizeLabel->text(), QStringLiteral("画布：600 × 220"));
    EXPECT_LE(sizeLabel->geometry().right(), Child<QWidget>("SETsty")->width())
        << "the window opens wide enough to show it";

    struct Seen
    {
        QSize shown;
        bool refusedTooLarge = false;
    } seen;
    // Runs once the dialog's modal loop has started, because trigger() below blocks until the
    // dialog closes.
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<CanvasSizeDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* w = dialog->findChild<QSpinBox*>(QStringLiteral("CanvasWidth"));
        auto* h = dialog->findChild<QSpinBox*>(QStringLiteral("CanvasHeight"));
        seen.shown = QSize(w->value(), h->value());
        // If the dialog is still visible after this accept(), it refused these sides.
        w->setValue(16384);
        h->setValue(16384);
        dialog->accept();
        seen.refusedTooLarge = dialog->isVisible();
        EXPECT_EQ(w->minimum(), 50) << "no side below 50";
        EXPECT_EQ(h->minimum(), 50) << "no side below 50";
        // Sides within the limits; this accept closes the dialog and lets trigger() return.
        w->setValue(800);
        h->setValue(450);
        dialog->accept();
    });
    item->trigger();
    EXPECT_EQ(seen.shown, QSize(600, 220));
    EXPECT_TRUE(seen.refusedTooLarge) << "more pixels than a canvas may have";
    // The new size reaches both the canvas and the style strip's label.
    EXPECT_EQ(editor.CanvasImage().size(), QSize(800, 450));
    EXPECT_EQ(sizeLabel->text(), QStringLiteral("画布：800 × 450"));
}

// Every command-bar button says what it does; the turns say by how much.
// The caption stays the name assistive tools read.
TEST_F(Habits, CommandBarButtonsHaveTooltipsAndKeepTheirCaptionsAsNames)
{
    const QToolBar* tbar = Child<QToolBar>("Tbar");
    for (QToolButton* b : tbar->findChildren<QToolButton*>()) {
        // Buttons without a caption are not checked.
        if (b->text().isEmpty())
            continue;
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->text().toStdString();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(b);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name), b->text());
    }
    // The turn buttons are found by caption, and their tooltips must state the one-degree step.
    EXPECT_TRUE(Bar(QStringLiteral("顺转"))->toolTip().contains(QStringLiteral("顺时针转1°")));
    EXPECT_TRUE(Bar(QStringLiteral("逆转"))->toolTip().contains(QStringLiteral("逆时针转1°")));
}

// A right-click on the canvas beside any block offers Paste while the
// clipboard holds a picture, and nothing otherwise.
TEST_F(Habits, ARightClickOnTheCanvasOffersPasteWhenThereIsAPicture)
{
    window.show();
    auto* menu = Child<QMenu>("CanvasMenu");
    ASSERT_NE(menu, nullptr);
    // Right-button press and release at one canvas point, away from any block.
    auto rightClick = [&] {
        SendMouse(Canvas(), QEvent::MouseButtonPress, {200, 100}, Qt::RightButton, Qt::RightButton);
        SendMouse(Canvas(), QEvent::MouseButtonRelease, {200, 100}, Qt::RightButton, Qt::NoButton);
    };
    rightClick();
    EXPECT_FALSE(menu->isVisible()) << "nothing to paste";

    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::black);
    clipboard.PutPicture(picture);
    rightClick();
    ASSERT_TRUE(menu->isVisible());
    // Paste is the menu's only item.
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* paste = menu->actions().front();
    EXPECT_EQ(paste->text(), QStringLiteral("粘贴"));
    EXPECT_TRUE(paste->isEnabled());
    // The menu is hidden by hand before triggering, as choosing an item would close it.
    menu->hide();
    paste->trigger();
    // The pasted picture is selected with its frame shown, and its black lands at (5, 5), not at
    // the click point (200, 100).
    EXPECT_TRUE(ws.selection.FrameVisible);
    EXPECT_EQ(PixelAt(editor.CanvasImage(), 5, 5), kBlack);
}
