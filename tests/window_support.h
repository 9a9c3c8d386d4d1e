/*
 * Answers the core's save, open and error questions from fields a test sets beforehand, counting
 * each question so the test can check how often the window asked. SendMouse delivers one synthetic
 * mouse event to a widget. WindowTest builds the scripted questions and a memory clipboard before
 * the main window that receives their addresses, then reaches the editor, the workspace and the
 * widgets by object name or caption.
 */
#pragma once

#include "app/canvas_frame.h"
#include "app/canvas_widget.h"
#include "app/command_set.h"
#include "app/main_window.h"
#include "app/work_panel.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace lanqing::test {

// Answers the core's questions from the test instead of a dialog.
struct ScriptedQuestions : UserQuestions
{
    // Returned for every save-changes question, whatever withCancel was.
    Answer answer = Answer::Cancel;
    std::optional<QString> savePath; // no value: the save dialog is cancelled
    std::optional<QString> openPath; // no value: the open dialog is cancelled
    int saveQuestions = 0;
    int saveDialogs = 0;
    int openDialogs = 0;
    // Holds only the most recent question's withCancel, not a history.
    bool questionHadCancel = false;

    Answer AskSaveChanges(bool withCancel) override
    {
        ++saveQuestions;
        questionHadCancel = withCancel;
        return answer;
    }
    std::optional<QString> AskOpenFileName() override
    {
        ++openDialogs;
        return openPath;
    }
    std::optional<QString> AskSaveFileName() override
    {
        ++saveDialogs;
        return savePath;
    }
    void ShowError(const QString& message) override { errors << message; }
    QStringList errors;
};

// A mouse event delivered straight to a widget, in its own coordinates.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons held = Qt::LeftButton)
{
    // The global position comes from the widget's own mapping, so handlers reading either
    // coordinate see the same point.
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    // sendEvent delivers at once, so the widget has handled the event when SendMouse returns.
    QCoreApplication::sendEvent(w, &event);
}

struct WindowTest : ::testing::Test
{
    // Declared before window so both exist when the window is built with their addresses, and are
    // destroyed only after it.
    ScriptedQuestions questions;
    MemoryClipboard clipboard;
    ImageDraw window{&questions, &clipboard};
    // Works because members initialise in declaration order, after window.
    Editor& editor = window.editor();
    Workspace& ws = editor.ws();

    QAction* Menu(const char* name) const
    {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    }
    QToolButton* Bar(const QString& caption) const
    {
        // Searches only the buttons under the toolbar named Tbar and returns the first whose text
        // matches exactly, or nullptr when none does.
        for (QToolButton* b :
             window.findChild<QToolBar*>(QStringLiteral("Tbar"))->findChildren<QToolButton*>())
            if (b->text() == caption)
                return b;
        return nullptr;
    }
    QToolButton* Tool(int button) const { return window.Work().Palette()->Button(button); }
    CanvasFrame* Frame() const { return window.Work().Frame(); }
    CanvasWidget* Canvas() const { return Frame()->Canvas(); }
    template <typename T> T* Child(const char* name) const
    {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
};

} // namespace lanqing::test
