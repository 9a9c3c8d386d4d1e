#pragma once

#include "history/action_record.h"
#include "platform/kept_file.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace lanqing {

class FileSystem;

// Writes a recovery file on a thread of its own, so that turning the
// record into text (pictures into PNG data), the writes and the syncs never
// keep the window waiting. Work handed in is done in order; what piles up
// while the disk is slow is written together.
class JournalWriter
{
  public:
    JournalWriter(const QString& path, FileSystem& fs);
    // Finishes what was handed in, then stops.
    ~JournalWriter();

    // The file starts afresh with these entries (created if it is not there).
    void Whole(std::vector<ActionRecord::Entry> entries);
    // These entries follow those written.
    void Append(std::vector<ActionRecord::Entry> entries);
    // The file goes.
    void Remove();
    // How often the writer looks for appends it was not woken for.
    static constexpr int kLookMs = 100;
    // Waits until everything handed in is done.
    void Settle();
    // Whether a write failed since the last call: the file then holds less
    // than was handed in, and the next work must be Whole.
    bool TakeFailure() { return failed_.exchange(false); }
    // The file's name; empty before it was first created.
    QString Path() const;

  private:
    struct Task
    {
        enum class Kind
        {
            Whole,
            Append,
            Remove
        };
        Kind kind;
        std::vector<ActionRecord::Entry> entries;
    };
    void Post(Task task, bool wake);
    void Run();
    void Do(std::deque<Task>& tasks);
    void Create(const QByteArray& text);

    QString wanted_;
    KeptFile file_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Task> tasks_;
    bool busy_ = false;
    bool stop_ = false;
    std::atomic<bool> failed_{false};
    QString path_;
    std::thread thread_;
};

} // namespace lanqing
