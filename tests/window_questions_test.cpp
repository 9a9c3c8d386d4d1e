#include "app/window_questions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace lanqing;

namespace {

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
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        QWidget* keys = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(keys, Qt::Key_Escape);
        attempt->openAfterEscape = box->isVisible();
        if (box->isVisible()) {
            QCloseEvent close;
            QApplication::sendEvent(box, &close);
            attempt->openAfterTitleBarClose = box->isVisible();
        }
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

    attempt = {};
    EXPECT_EQ(AskAndTry(false, QMessageBox::No, &attempt), Answer::No);
    EXPECT_TRUE(attempt.openAfterEscape && attempt.openAfterTitleBarClose);

    attempt = {};
    EXPECT_EQ(AskAndTry(true, QMessageBox::No, &attempt), Answer::Cancel);
    EXPECT_FALSE(attempt.openAfterEscape) << "Esc answers Cancel where there is one";
}
