#include "app/window_questions.h"

#include "app/save_dialog.h"

#include "document/files.h"
#include "platform/settings.h"
#include "recovery/recovery_file.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>

namespace lanqing {

namespace {

const QString kFolderKey = QStringLiteral("dialogs/folder");
const QString kOpenFilterKey = QStringLiteral("dialogs/openFilter");
const QString kSaveFilterKey = QStringLiteral("dialogs/saveFilter");
const QString kGeometryKey = QStringLiteral("window/geometry");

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

// The filter kept under `key` while it is still one of `filters`.
QString KeptFilter(const QString& key, const QStringList& filters, const QString& first)
{
    const QString kept = Settings().value(key).toString();
    return filters.contains(kept) ? kept : first;
}

// The dialog's own overwrite check saw the name as typed: a suffix added
// afterwards names another file, which is replaced only when the user agrees.
bool MayReplace(QWidget* window, const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString text =
        QStringLiteral("“%1”已经存在。\n要替换它吗？").arg(QFileInfo(path).fileName());
    return QMessageBox::question(window, kSaveDialogTitle, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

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
    QString filter = LastOpenFilter();
    const std::optional<QString> name =
        Chosen(QFileDialog::getOpenFileName(window_, kOpenDialogTitle, LastFileFolder(),
                                            DialogFilters(kOpenDialogFilters).join(";;"), &filter));
    if (name)
        Settings().setValue(kOpenFilterKey, filter);
    return name;
}

std::optional<QString> WindowQuestions::AskSaveFileName()
{
    const std::optional<SaveTarget> target = AskSaveTarget();
    return target ? std::optional<QString>(target->path) : std::nullopt;
}

// Declining to replace a file whose suffix was added goes back to the
// dialog, with the name as typed.
std::optional<SaveTarget> WindowQuestions::AskSaveTarget()
{
    QString start = LastFileFolder();
    bool transparent = false;
    while (true) {
        QString filter = LastSaveFilter();
        const std::optional<QString> name =
            AskSaveFile(window_, kSaveDialogTitle, start,
                        DialogFilters(kSaveDialogFilters).join(";;"), &filter, &transparent);
        if (!name)
            return std::nullopt;
        RememberFileFolder(*name);
        Settings().setValue(kSaveFilterKey, filter);
        SaveTarget target = SaveTargetFor(*name, filter);
        target.transparent = transparent;
        if (target.path == *name || MayReplace(window_, target.path))
            return target;
        start = *name;
    }
}

namespace {

// A dialog that appears only when the task lasts over half a second; its
// "取消" stops the task at its next step.
class DialogProgress : public Progress
{
  public:
    DialogProgress(const QString& label, QWidget* window)
        : dialog_(label, QStringLiteral("取消"), 0, 1, window)
    {
        dialog_.setWindowTitle(QStringLiteral("保存"));
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(500);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }
    bool Step(qint64 done, qint64 total) override
    {
        // The dialog counts in int: large counts go in thousandths.
        const int end = int(std::min<qint64>(total, 1000));
        if (dialog_.maximum() != end)
            dialog_.setMaximum(std::max(end, 1));
        dialog_.setValue(total > 0 ? int(done * end / total) : 0);
        return !dialog_.wasCanceled();
    }

  private:
    QProgressDialog dialog_;
};

} // namespace

std::unique_ptr<Progress> WindowQuestions::StartProgress(const QString& label)
{
    return std::make_unique<DialogProgress>(label, window_);
}

// Only the two answers: Esc and the title-bar close do nothing, for the
// drawing is either wanted back or not.
RecoveryAnswer WindowQuestions::AskRecover(const QDateTime& when)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("岚青"), RecoveryQuestion(when),
                    QMessageBox::NoButton, window_);
    QPushButton* recover = box.addButton(QStringLiteral("恢复"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("放弃"), QMessageBox::DestructiveRole);
    box.setDefaultButton(recover);
    box.exec();
    return box.clickedButton() == recover ? RecoveryAnswer::Recover : RecoveryAnswer::Discard;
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

QString LastOpenFilter()
{
    const QStringList filters = DialogFilters(kOpenDialogFilters);
    return KeptFilter(kOpenFilterKey, filters, filters.front());
}

QString LastSaveFilter()
{
    return KeptFilter(kSaveFilterKey, DialogFilters(kSaveDialogFilters),
                      DialogFilters(kPngFilter).front());
}

QByteArray SavedWindowGeometry()
{
    return Settings().value(kGeometryKey).toByteArray();
}

void SaveWindowGeometry(const QByteArray& geometry)
{
    Settings().setValue(kGeometryKey, geometry);
}

} // namespace lanqing
