#pragma once

#include "workspace/picture_format.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace lanqing {

enum class Answer
{
    Yes,
    No,
    Cancel
};

// The answer to the question a drawing left by a crash brings at start.
enum class RecoveryAnswer
{
    Recover, // "恢复": the drawing comes back into the window
    Discard, // "放弃": the drawing is deleted
    Later,   // the question was dismissed: it comes again at the next start
};

inline const QString kSaveQuestion = QStringLiteral("图像已经改变，是否保存图像？");
inline const QString kSaveQuestionTitle = QStringLiteral("是否保存改变");

// A long task the user may stop: Step says how far it got and answers false
// once the user asked to stop.
class Progress
{
  public:
    virtual ~Progress() = default;
    virtual bool Step(qint64 done, qint64 total) = 0;
};

// What the core asks the user. The window answers with dialogs; the batch mode
// and the tests answer from a script.
class UserQuestions
{
  public:
    virtual ~UserQuestions() = default;
    // The save question, with or without a Cancel button.
    virtual Answer AskSaveChanges(bool withCancel) = 0;
    // File dialogs; no value when the dialog is cancelled.
    virtual std::optional<QString> AskOpenFileName() = 0;
    virtual std::optional<QString> AskSaveFileName() = 0;
    // The save dialog with the format of the filter chosen in it; a dialog
    // that offers only the bitmap filter writes bitmaps.
    virtual std::optional<SaveTarget> AskSaveTarget()
    {
        const std::optional<QString> path = AskSaveFileName();
        return path ? std::optional<SaveTarget>(SaveTarget{*path, PictureFormat::Bmp})
                    : std::nullopt;
    }
    // "发现未保存的图像（时间），是否恢复？" for a drawing a crashed window
    // left, last kept at `when`. Unanswered, the drawing stays for later.
    virtual RecoveryAnswer AskRecover(const QDateTime&) { return RecoveryAnswer::Later; }
    // A failure the user has to know about (a file that cannot be read or written).
    virtual void ShowError(const QString& message) = 0;
    // Something the user should know that is no failure.
    virtual void ShowNote(const QString&) {}
    // Shows how far a long task got, with a way to stop it; none where
    // nobody watches.
    virtual std::unique_ptr<Progress> StartProgress(const QString&) { return nullptr; }
};

// The system clipboard as the core sees it.
class ClipboardPort
{
  public:
    virtual ~ClipboardPort() = default;
    virtual bool HasPicture() const = 0;
    virtual void Clear() = 0;
    virtual void PutPicture(const QImage& picture) = 0;
    // The picture, and the same as an SVG picture (image/svg+xml) for
    // programs that take shapes. Without a place for it only the picture.
    virtual void PutPictureWithVector(const QImage& picture, const QByteArray&)
    {
        PutPicture(picture);
    }
    virtual QImage Picture() const = 0;
    // Why the last Picture() gave none although HasPicture() said there was
    // one (too large, damaged, an owner that does not answer); may be empty.
    virtual QString PictureProblem() const { return {}; }
};

// A clipboard of the process's own, for the batch mode and the tests.
class MemoryClipboard : public ClipboardPort
{
  public:
    bool HasPicture() const override { return !picture_.isNull(); }
    void Clear() override
    {
        picture_ = QImage();
        vector_.clear();
    }
    void PutPicture(const QImage& picture) override
    {
        picture_ = picture;
        vector_.clear();
    }
    void PutPictureWithVector(const QImage& picture, const QByteArray& svg) override
    {
        picture_ = picture;
        vector_ = svg;
    }
    QImage Picture() const override { return picture_; }
    QByteArray Vector() const { return vector_; }

  private:
    QImage picture_;
    QByteArray vector_;
};

} // namespace lanqing
