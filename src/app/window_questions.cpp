#include "app/window_questions.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>

namespace lanqing {

namespace {

std::optional<QString> Chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// The save question. Without a Cancel button there is no way out but Yes or
// No: Esc and the title-bar close do nothing, for taking either as No would
// throw the drawing away.
class SaveQuestionBox : public QMessageBox
{
  public:
    SaveQuestionBox(bool withCancel, QWidget* parent)
        : QMessageBox(QMessageBox::Information, kSaveQuestionTitle, kSaveQuestion,
                      QMessageBox::Yes | QMessageBox::No |
                          (withCancel ? QMessageBox::Cancel : QMessageBox::NoButton),
                      parent),
          dismissable_(withCancel)
    {
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!dismissable_ && event->matches(QKeySequence::Cancel))
            return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (!dismissable_) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

  private:
    bool dismissable_;
};

} // namespace

Answer WindowQuestions::AskSaveChanges(bool withCancel)
{
    SaveQuestionBox box(withCancel, window_);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Esc or the title-bar close of the question that has Cancel.
        return Answer::Cancel;
    }
}

std::optional<QString> WindowQuestions::AskOpenFileName()
{
    return Chosen(
        QFileDialog::getOpenFileName(window_, QStringLiteral("打开"), QString(), kOpenFilter));
}

std::optional<QString> WindowQuestions::AskSaveFileName()
{
    return Chosen(QFileDialog::getSaveFileName(window_, QStringLiteral("“岚青”图像保存为："),
                                               QString(), kSaveFilter));
}

void WindowQuestions::ShowError(const QString& message)
{
    QMessageBox::warning(window_, QStringLiteral("岚青"), message);
}

} // namespace lanqing
