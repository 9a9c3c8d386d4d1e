/*
 * Tests WindowQuestions against a real QMessageBox and QFileDialog. Before each blocking call, a
 * test queues a QTimer::singleShot(0); that callback runs inside the modal loop, finds the box or
 * dialog as the active modal widget, acts on it and closes it. The tests cover which keys and
 * buttons may end the save-changes question, and the file dialogs' filters and added suffixes.
 * They also cover the remembered folder and filters, which are kept in settings under the
 * XDG_CONFIG_HOME each test points at a temporary folder. The transparent-background check box is
 * tested too, along with the replace question that follows a suffix added after the dialog. In the
 * last test, one callback requeues itself to answer a chain of modals in order.
 */
#include "app/window_questions.h"

#include "document/files.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace lanqing;

namespace {

// What AskAndTry saw: whether the box survived the Esc key, and whether it survived the close
// event sent after that.
struct Attempt
{
    bool openAfterEscape = false;
    bool openAfterTitleBarClose = false;
};

// Presses Esc on the question, then closes it from the title bar, and if it
// is still open answers with `button`.
Answer AskAndTry(bool withCancel, QMessageBox::StandardButton button, Attempt* attempt)
{
    QWidget window;
    window.show();
    WindowQuestions questions(&window);
    // Queued before the blocking AskSaveChanges, so it runs inside the box's modal loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Keys go to the focused button, as a typed Esc would; if nothing has focus, they go to
        // the box itself.
        QWidget* keys = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(keys, Qt::Key_Escape);
        attempt->openAfterEscape = box->isVisible();
        if (box->isVisible()) {
            // A QCloseEvent is what the title bar's close button sends, and a box that ignores it
            // stays visible.
            QCloseEvent close;
            QApplication::sendEvent(box, &close);
            attempt->openAfterTitleBarClose = box->isVisible();
        }
        // The given button is clicked only if neither Esc nor the close event ended the box;
        // otherwise the answer is whatever those produced.
        if (box->isVisible())
            box->button(button)->click();
    });
    return questions.AskSaveChanges(withCancel);
}

} // namespace

// A question without Cancel waits for Yes or No: Esc and the title-bar close
// must not count as No, which would throw the drawing away.
TEST(WindowQuestions, OnlyAQuestionWithCancelCanBeDismissed)
{
    Attempt attempt;
    EXPECT_EQ(AskAndTry(false, QMessageBox::Yes, &attempt), Answer::Yes);
    EXPECT_TRUE(attempt.openAfterEscape);
    EXPECT_TRUE(attempt.openAfterTitleBarClose);

    // Reset so that flags from the previous try do not carry over.
    attempt = {};
    EXPECT_EQ(AskAndTry(false, QMessageBox::No, &attempt), Answer::No);
    EXPECT_TRUE(attempt.openAfterEscape && attempt.openAfterTitleBarClose);

    attempt = {};
    // With Cancel on offer, Esc ends the box at once and No is never clicked, so the answer is
    // Cancel.
    EXPECT_EQ(AskAndTry(true, QMessageBox::No, &attempt), Answer::Cancel);
    EXPECT_FALSE(attempt.openAfterEscape) << "Esc answers Cancel where there is one";
}

// The save dialog offers PNG after the bitmap filter, gives a bare name the
// PNG suffix under that filter, and every dialog starts in the folder of the
// file chosen last, also in a later run.
TEST(WindowQuestions, FileDialogsOfferPngAndStartWhereTheLastFileWasChosen)
{
    QTemporaryDir settings, docs;
    // Settings go to a fresh folder, so the remembered folder and filters start from what this
    // test sets.
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QDir(docs.path()).mkdir(QStringLiteral("sub"));
    // Only this path's folder, docs, is remembered; old.bmp does not need to exist.
    RememberFileFolder(docs.filePath(QStringLiteral("old.bmp")));
    QWidget window;
    window.show();
    WindowQuestions questions(&window);

    struct Seen
    {
        QString folder;
        QStringList filters;
        QString startFilter;
    } seen;
    // Schedules the next dialog's answer: record where the dialog started and what it offered,
    // switch to filter number `filter` in nameFilters, then accept `file`, or cancel when `file`
    // is empty.
    auto answer = [&seen](const QString& file, int filter) {
        QTimer::singleShot(0, [&seen, file, filter] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = {dialog->directory().absolutePath(), dialog->nameFilters(),
                    dialog->selectedNameFilter()};
            // QStringList::value gives an empty string for an index out of range.
            dialog->selectNameFilter(seen.filters.value(filter));
            // Through QDialog the public accept() and reject() slots are reached, and virtual
            // dispatch still runs the file dialog's own accept().
            QDialog* asDialog = dialog;
            if (file.isEmpty()) {
                asDialog->reject();
                return;
            }
            dialog->selectFile(file);
            asDialog->accept();
        });
    };

    // Filter 1 is the PNG filter, so the bare name comes back with .png added.
    answer(docs.filePath(QStringLiteral("sub/drawing")), 1);
    const std::optional<SaveTarget> target = questions.AskSaveTarget();
    EXPECT_EQ(seen.folder, docs.path());
    EXPECT_EQ(seen.startFilter, QStringLiteral("PNG图像 (*.png)")) << "PNG the first time";
    // The dialog lists exactly what DialogFilters makes of kSaveDialogFilters.
    EXPECT_EQ(seen.filters, DialogFilters(kSaveDialogFilters));
    EXPECT_EQ(seen.filters.mid(0, 2),
              QStringList({QStringLiteral("位图文件 (*.bmp)"), QStringLiteral("PNG图像 (*.png)")}));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, docs.filePath(QStringLiteral("sub/drawing.png")));
    EXPECT_EQ(target->format, PictureFormat::Png);
    EXPECT_EQ(target->scale, 1);

    // The print filter, whose description holds full-width brackets.
    answer(docs.filePath(QStringLiteral("sub/print")), 4);
    // Filter 4 carries a scale: PNG format with scale 4, and the bare name again gets .png.
    const std::optional<SaveTarget> print = questions.AskSaveTarget();
    ASSERT_TRUE(print);
    EXPECT_EQ(print->path, docs.filePath(QStringLiteral("sub/print.png")));
    EXPECT_EQ(print->format, PictureFormat::Png);
    EXPECT_EQ(print->scale, 4);

    answer(docs.filePath(QStringLiteral("sub/plain")), 0);
    EXPECT_EQ(questions.AskSaveFileName(), docs.filePath(QStringLiteral("sub/plain.bmp")))
        << "the bitmap filter gives a bare name its suffix";
    // The accepted save in sub moved the remembered folder there.
    EXPECT_EQ(seen.folder, docs.filePath(QStringLiteral("sub")));
    EXPECT_EQ(seen.startFilter, DialogFilters(kSaveDialogFilters)[4]) << "the filter used last";

    // The open dialog is cancelled under filter 2; only its starting state is checked.
    answer(QString(), 2);
    questions.AskOpenFileName();
    EXPECT_EQ(seen.folder, docs.filePath(QStringLiteral("sub"))) << "the open dialog too";
    EXPECT_EQ(seen.startFilter, seen.filters.front()) << "a cancelled dialog keeps no filter";
    EXPECT_TRUE(seen.startFilter.startsWith(QStringLiteral("所有图片 (")));
    // The open dialog lists eight filters, with these three last.
    EXPECT_EQ(seen.filters.mid(5),
              QStringList({QStringLiteral("PNG图像 (*.png)"), QStringLiteral("GIF图像 (*.gif)"),
                           QStringLiteral("岚青图稿 (*.lqs)")}));
    // An empty file is created so that the open dialog accepts the name; this accept records
    // filter 1 of the open list.
    QFile(docs.filePath(QStringLiteral("sub/old.bmp"))).open(QIODevice::WriteOnly);
    answer(docs.filePath(QStringLiteral("sub/old.bmp")), 1);
    EXPECT_TRUE(questions.AskOpenFileName());

    // A later run starts where this one ended.
    WindowQuestions later(&window);
    // A new WindowQuestions reads the last filters from settings. For saving, that is the bitmap
    // filter of the last accepted save, plain.bmp, and not the print filter; cancelled dialogs
    // changed nothing.
    answer(QString(), 0);
    later.AskSaveTarget();
    EXPECT_EQ(seen.startFilter, QStringLiteral("位图文件 (*.bmp)"));
    answer(QString(), 0);
    later.AskOpenFileName();
    // The open dialog keeps its own memory: filter 1 of its list, chosen when old.bmp was opened.
    EXPECT_EQ(seen.startFilter, QStringLiteral("位图图像 (*.bmp)"));

    RememberFileFolder(docs.filePath(QStringLiteral("gone/x.bmp")));
    EXPECT_EQ(LastFileFolder(), QString()) << "a folder that is gone is not offered";
}

// The save dialog's vector filters, and its check box "透明背景", which asks
// for the untouched white to be left out; it starts unchecked.
TEST(WindowQuestions, SaveDialogOffersVectorPicturesAndATransparentBackground)
{
    QTemporaryDir settings, docs;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    RememberFileFolder(docs.filePath(QStringLiteral("old.bmp")));
    QWidget window;
    window.show();
    WindowQuestions questions(&window);
    // Starts true, so a dialog that never reached the check box cannot satisfy the EXPECT_FALSE
    // below by default.
    bool startedChecked = true;
    auto answer = [&](const QString& file, const QString& filter, bool transparent) {
        QTimer::singleShot(0, [&, file, filter, transparent] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QCheckBox* box = nullptr;
            // Matched by caption and visibility; if several match, the last one wins.
            for (QCheckBox* b : dialog->findChildren<QCheckBox*>())
                if (b->text() == QStringLiteral("透明背景") && b->isVisible())
                    box = b;
            // Without the box the dialog is cancelled, AskSaveTarget returns nothing, and the
            // ASSERT below reports the missing box.
            if (!box) {
                dialog->reject();
                return;
            }
            startedChecked = box->isChecked();
            // A mouse click toggles the box through its own signals rather than through
            // setChecked.
            if (transparent)
                QTest::mouseClick(box, Qt::LeftButton);
            dialog->selectNameFilter(filter);
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept();
        });
    };
    answer(docs.filePath(QStringLiteral("sheet")), QStringLiteral("SVG矢量图 (*.svg)"), true);
    const std::optional<SaveTarget> svg = questions.AskSaveTarget();
    ASSERT_TRUE(svg) << "the dialog has the check box";
    EXPECT_FALSE(startedChecked);
    EXPECT_EQ(svg->path, docs.filePath(QStringLiteral("sheet.svg")));
    EXPECT_EQ(svg->format, PictureFormat::Svg);
    EXPECT_TRUE(svg->transparent);

    // Left unchecked this time, so transparent must not carry over from the SVG save.
    answer(docs.filePath(QStringLiteral("sheet")), QStringLiteral("PDF文档 (*.pdf)"), false);
    const std::optional<SaveTarget> pdf = questions.AskSaveTarget();
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->path, docs.filePath(QStringLiteral("sheet.pdf")));
    EXPECT_EQ(pdf->format, PictureFormat::Pdf);
    EXPECT_FALSE(pdf->transparent);
}

// The dialog checked the name as typed: when the suffix added afterwards
// names a file that exists, replacing it is asked first. No goes back to
// the dialog.
TEST(WindowQuestions, ASuffixAddedAfterTheDialogAsksBeforeReplacingAFile)
{
    QTemporaryDir settings, docs;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    const QString existing = docs.filePath(QStringLiteral("sheet.png"));
    QFile(existing).open(QIODevice::WriteOnly);
    QWidget window;
    window.show();
    WindowQuestions questions(&window);

    struct Step
    {
        QString file;                      // empty: cancel the dialog
        QMessageBox::StandardButton reply; // NoButton: no question expected
    };
    std::vector<Step> steps;
    QStringList asked;
    // Answers whichever modal is up and requeues itself while steps remain. A message box takes
    // the front step's reply and drops that step. A file dialog chooses the PNG filter, then
    // either cancels, dropping the step, or selects the step's file and accepts.
    std::function<void()> next = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked << box->text();
            box->button(steps.front().reply)->click();
            steps.erase(steps.begin());
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialog->selectNameFilter(QStringLiteral("PNG图像 (*.png)"));
            QDialog* asDialog = dialog;
            if (steps.front().file.isEmpty()) {
                steps.erase(steps.begin());
                asDialog->reject();
                return;
            }
            dialog->selectFile(steps.front().file);
            // A step that expects a question stays at the front after the accept, so the replace
            // question that follows reads its reply.
            if (steps.front().reply == QMessageBox::NoButton)
                steps.erase(steps.begin());
            asDialog->accept();
        } else {
            return;
        }
        if (!steps.empty())
            QTimer::singleShot(0, next);
    };

    // The typed name 'sheet' becomes sheet.png, which exists, so the question comes; No returns to
    // the dialog, and the second step cancels it.
    steps = {{docs.filePath(QStringLiteral("sheet")), QMessageBox::No},
             {QString(), QMessageBox::NoButton}};
    QTimer::singleShot(0, next);
    EXPECT_FALSE(questions.AskSaveTarget()) << "No, then the dialog cancelled";
    ASSERT_EQ(asked.size(), 1);
    // The question names the file with the added suffix.
    EXPECT_TRUE(asked[0].contains(QStringLiteral("sheet.png")));

    // Yes replaces: the target is the existing sheet.png, reached after a second question.
    steps = {{docs.filePath(QStringLiteral("sheet")), QMessageBox::Yes}};
    QTimer::singleShot(0, next);
    const std::optional<SaveTarget> target = questions.AskSaveTarget();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, existing);
    EXPECT_EQ(asked.size(), 2);

    // fresh.png does not exist, so the dialog's accept ends the call without a question.
    steps = {{docs.filePath(QStringLiteral("fresh")), QMessageBox::NoButton}};
    QTimer::singleShot(0, next);
    EXPECT_TRUE(questions.AskSaveTarget());
    EXPECT_EQ(asked.size(), 2) << "no file to replace, no question";
}
