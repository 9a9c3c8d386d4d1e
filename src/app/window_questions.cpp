#include "app/window_questions.h"

#include "app/save_dialog.h"

#include "document/files.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSettings>

namespace lanqing {

namespace {

const QString kFolderKey = QStringLiteral("dialogs/folder");

QSettings Settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("lanqing"),
                     QStringLiteral("lanqing"));
}

std::optional<QString> Chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    RememberFileFolder(path);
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
    return Chosen(QFileDialog::getOpenFileName(window_, kOpenDialogTitle, LastFileFolder(),
                                               DialogFilters(kOpenDialogFilters).join(";;")));
}

std::optional<QString> WindowQuestions::AskSaveFileName()
{
    const std::optional<SaveTarget> target = AskSaveTarget();
    return target ? std::optional<QString>(target->path) : std::nullopt;
}

std::optional<SaveTarget> WindowQuestions::AskSaveTarget()
{
    QString filter;
    bool transparent = false;
    const std::optional<QString> name =
        AskSaveFile(window_, kSaveDialogTitle, LastFileFolder(),
                    DialogFilters(kSaveDialogFilters).join(";;"), &filter, &transparent);
    if (!name)
        return std::nullopt;
    RememberFileFolder(*name);
    SaveTarget target = SaveTargetFor(*name, filter);
    target.transparent = transparent;
    return target;
}

void WindowQuestions::ShowError(const QString& message)
{
    QMessageBox::warning(window_, QStringLiteral("岚青"), message);
}

QString LastFileFolder()
{
    const QString folder = Settings().value(kFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberFileFolder(const QString& chosenFile)
{
    Settings().setValue(kFolderKey, QFileInfo(chosenFile).absolutePath());
}

} // namespace lanqing
