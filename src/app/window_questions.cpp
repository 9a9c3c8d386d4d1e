#include "app/window_questions.h"

#include <QFileDialog>
#include <QMessageBox>

namespace lanqing {

namespace {

std::optional<QString> Chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

Answer WindowQuestions::AskSaveChanges(bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Information, kSaveQuestionTitle, kSaveQuestion, buttons, window_);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Escape or the title-bar close: Cancel where there is one, otherwise No.
        return withCancel ? Answer::Cancel : Answer::No;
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
