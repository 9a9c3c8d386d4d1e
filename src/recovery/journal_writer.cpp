/*
 * Runs the recovery file's writes on a thread of its own. Whole, Append and Remove queue tasks
 * under mutex_, and Run takes the whole queue at once, either when woken through wake_ or at its
 * next look every kLookMs. Do collapses each batch into one write, and the file's path is
 * published in path_ after every batch. Settle waits on done_ until the queue is empty and no
 * batch is in progress, and any write error sets failed_.
 */
#include "recovery/journal_writer.h"

#include "platform/safe_file.h"
#include "recovery/recovery_file.h"

#include <QDateTime>
#include <QFileInfo>

#include <cerrno>
#include <chrono>

namespace lanqing {

JournalWriter::JournalWriter(const QString& path, FileSystem& fs)
    : wanted_(path), file_(fs), thread_([this] { Run(); })
{
}

JournalWriter::~JournalWriter()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that Run's wait predicate sees it; Run still finishes the tasks
        // queued before this and only then returns.
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void JournalWriter::Whole(std::vector<ActionRecord::Entry> entries)
{
    Post({Task::Kind::Whole, std::move(entries)}, true);
}

void JournalWriter::Append(std::vector<ActionRecord::Entry> entries)
{
    Post({Task::Kind::Append, std::move(entries)}, false);
}

void JournalWriter::Remove()
{
    Post({Task::Kind::Remove, {}}, true);
}

// Waking the writer is a system call on the window's thread: what each step
// appends is left for the writer's next look instead.
void JournalWriter::Post(Task task, bool wake)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    if (wake)
        wake_.notify_one();
}

void JournalWriter::Settle()
{
    // Appends post no wake, so without this they would wait for the writer's next look.
    wake_.notify_one();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

QString JournalWriter::Path() const
{
    std::lock_guard lock(mutex_);
    return path_;
}

void JournalWriter::Run()
{
    std::unique_lock lock(mutex_);
    while (true) {
        if (!wake_.wait_for(lock, std::chrono::milliseconds(kLookMs),
                            [this] { return stop_ || !tasks_.empty(); }))
            continue;
        // Woken with nothing queued means stop_ was set.
        if (tasks_.empty()) {
            done_.notify_all();
            return;
        }
        std::deque<Task> tasks = std::exchange(tasks_, {});
        busy_ = true;
        // Unlocked while writing, so the window's thread can keep posting.
        lock.unlock();
        Do(tasks);
        lock.lock();
        busy_ = false;
        path_ = file_.IsOpen() ? file_.Path() : QString();
        if (tasks_.empty())
            done_.notify_all();
    }
}

// Work that piled up is done as one write: whatever comes after the last
// Whole or Remove is all that counts.
void JournalWriter::Do(std::deque<Task>& tasks)
{
    // from ends at the last Whole or Remove, or stays 0 when every task is an Append. For Whole,
    // Append, Append it is 0 and the three chunks form one replacing text; for Append, Remove it
    // becomes 2 after the removal, and nothing is written.
    std::size_t from = 0;
    for (std::size_t i = 0; i < tasks.size(); ++i)
        if (tasks[i].kind != Task::Kind::Append)
            from = i;
    const bool whole = tasks[from].kind == Task::Kind::Whole;
    if (tasks[from].kind == Task::Kind::Remove) {
        file_.Remove();
        ++from;
    }
    if (from == tasks.size())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    QByteArray text;
    for (std::size_t i = from; i < tasks.size(); ++i)
        text += RecoveryText(tasks[i].entries, whole && i == from, now);
    int e = 0;
    // Create reports its own failures through failed_, so it yields 0 here; appending with no open
    // file counts as a failure.
    if (whole)
        e = file_.IsOpen() ? file_.ReplaceWhole(text) : (Create(text), 0);
    else if (file_.IsOpen())
        e = file_.Append(text, true);
    else
        e = EBADF;
    if (e != 0)
        failed_ = true;
}

// A file of its own: never one another window uses, nor one it left.
void JournalWriter::Create(const QByteArray& text)
{
    const QFileInfo wanted(wanted_);
    if (!MakeFolder(wanted.absolutePath())) {
        failed_ = true;
        return;
    }
    int e = EEXIST;
    // Tries the wanted name, then base-2 up to base-99 in the same folder, moving on only while
    // the name is taken.
    for (int n = 1; e == EEXIST && n < 100; ++n) {
        const QString path = n == 1 ? wanted_
                                    : QStringLiteral("%1/%2-%3.%4")
                                          .arg(wanted.absolutePath(), wanted.completeBaseName())
                                          .arg(n)
                                          .arg(wanted.suffix());
        e = file_.Create(path);
    }
    if (e == 0)
        e = file_.Append(text, true);
    if (e != 0) {
        file_.Remove();
        failed_ = true;
    }
}

} // namespace lanqing
