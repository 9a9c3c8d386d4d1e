#pragma once

// What the tests of a hostile desktop plant: pipes that must never be waited
// on, sockets, and the environment of the program's folders.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace lanqing::test {

// Lets go of a reader that blocks on the pipe: after a while it opens the
// pipe for writing, which succeeds only while someone waits at the other
// end, and closes it again (the reader sees the end). Whether it ever had to
// is the verdict: the program must never have waited.
class PipeRescuer
{
  public:
    explicit PipeRescuer(const QString& fifo) : fifo_(QFile::encodeName(fifo))
    {
        thread_ = std::thread([this] { Watch(); });
    }
    ~PipeRescuer()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool Rescued() const { return rescued_; }

  private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(2), [this] { return stop_; })) {
            const int fd = ::open(fifo_.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                rescued_ = true;
                ::close(fd);
            }
        }
    }

    QByteArray fifo_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> rescued_{false};
};

inline bool IsPipe(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

inline bool MakePipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// An environment variable set for the life of this object.
class EnvironmentValue
{
  public:
    EnvironmentValue(const char* name, const QString& value)
        : name_(name), before_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvironmentValue()
    {
        if (had_)
            qputenv(name_, before_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    QByteArray before_;
    bool had_;
};

// A listening socket at `path`, as another program's would be.
inline int MakeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || name.size() >= qsizetype(sizeof address.sun_path))
        return -1;
    std::copy(name.begin(), name.end(), address.sun_path);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace lanqing::test
