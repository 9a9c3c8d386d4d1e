#pragma once

#include "history/action_record.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace lanqing {

class Editor;
class FileSystem;
class JournalWriter;

// Keeps a window's drawing in a recovery file of its own while the picture
// counts as changed, so that a crash, a kill or a power cut loses at most
// the last moment: the record as it stood at the editor's last quiet moment
// (no drag, no block drag, no open text window), written within a fraction
// of a second by appending what it gained, or whole once the record started
// afresh. A picture that counts as unchanged (saved, opened, or undone back
// to that) has no file, and a clean exit removes it.
//
// On the window's thread this costs a glance at the editor after each of its
// actions and a copy of the new record entries once a quiet moment came;
// the text, the writing and the syncing happen on the writer's thread.
class RecoveryJournal : public QObject
{
    Q_OBJECT

  public:
    // The file will be `folder`/drawing-TIME-PID.lqs (another name if that
    // one is taken). Writes go through `fs` (the current file system by default).
    RecoveryJournal(Editor& editor, const QString& folder, FileSystem* fs = nullptr);
    // A clean exit: the file goes.
    ~RecoveryJournal() override;

    // What the editor did: its last quiet moment, and a write soon after.
    void Noticed();
    // Hands the writer what the record gained up to that moment (the
    // timer calls this shortly after an action).
    void Update();
    // Waits until the writer has done all it was handed.
    void Settle();
    // Brings the file up to date now and waits for it; false when the
    // drawing could not be written (the disk full, the folder not writable).
    bool WriteNow();
    // The file kept now; empty while there is none.
    QString Path() const;

    // How long after a quiet moment the file is brought up to date: actions
    // that come quickly one after another are written together.
    static constexpr int kDelayMs = 250;

  private:
    Editor& editor_;
    std::unique_ptr<JournalWriter> writer_;
    QTimer timer_;
    ActionRecord::Mark quiet_;   // the record at the last quiet moment
    bool quietChanged_ = false;  // whether the picture counted as changed then
    ActionRecord::Mark written_; // what the file holds, when it holds anything
    bool held_ = false;
    bool replaced_ = false; // the editor took another drawing: its record is new
};

} // namespace lanqing
