// Memory at the canvas limits: each case runs the program's batch mode in a
// child process and holds its peak resident memory to a number of copies of
// the canvas (or of the finer bitmap, for an export).
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace {

// Peak resident bytes of `lanqing --batch script`; -1 when it failed.
qint64 PeakOfBatch(const QString& script)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    // Not QString::arg: a script that writes no file has no place marker.
    file.write(QString(script).replace(QStringLiteral("%1"), dir.path()).toUtf8());
    file.close();
    const QByteArray program = LANQING_BINARY, batch = "--batch", name = path.toLocal8Bit();
    char* argv[] = {const_cast<char*>(program.data()), const_cast<char*>(batch.data()),
                    const_cast<char*>(name.data()), nullptr};
    // A sanitized child keeps freed blocks in quarantine to catch late uses:
    // memory the program gave back. Without it the peak is the program's own.
    std::vector<QByteArray> env;
    for (char** e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("ASAN_OPTIONS="))
            env.emplace_back(*e);
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    env.push_back("ASAN_OPTIONS=" + asan + (asan.isEmpty() ? "" : ":") + "quarantine_size_mb=0");
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return qint64(usage.ru_maxrss) * 1024;
}

constexpr qint64 kLimitCanvas = qint64(16384) * 4096 * 4; // 256 MiB, the largest canvas

// The address sanitizer's shadow memory: one byte for each eight in use.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kShadow = 1.125;
#else
constexpr double kShadow = 1.0;
#endif

} // namespace

// The history keeps only what each step changed and makes a step's pictures
// after the oldest it pushes out are gone; a flip mirrors the block in place;
// an export at the canvas's own scale is the canvas itself, and a finer one
// replays without history steps when the drawing was never undone. What
// stays: the canvas, its backup, the selected block, the one step back, and
// the part of the last step the held backup keeps aside.
TEST(MemoryBudget, TheLargestCanvasStaysWithinAFewCopies)
{
    struct Case
    {
        const char* what;
        const char* script;
        qint64 bitmap; // bytes of the canvas, or of the finer bitmap
        double copies;
    };
    const Case kCases[] = {
        {"a fill, undo, redo and a 1x export of 16384 x 4096",
         "canvas 16384 4096\ntool 7\ndrag 100 100 9000 3000\nfill-style 1\ntool 6\n"
         "press 5 5\nrelease 5 5\nundo\nredo\nsave-scaled 1 %1/big.png\n",
         kLimitCanvas, 3.4},
        {"the whole 16384 x 4096 canvas selected, flipped, nudged, copied, pasted, undone",
         "canvas 16384 4096\ntool 7\ndrag 100 100 9000 3000\ntool 1\ndrag 0 0 16383 4095\n"
         "flip-h\nkey Right\ncopy\npaste\nundo\nredo\n",
         kLimitCanvas, 5.9},
        {"a 2x export of 4096 x 4096",
         "canvas 4096 4096\ntool 7\ndrag 100 100 3000 3000\ntool 9\ndrag 10 4000 4000 20\n"
         "save-scaled 2 %1/x2.png\n",
         qint64(8192) * 8192 * 4, 4},
    };
    for (const Case& c : kCases) {
        const qint64 peak = PeakOfBatch(QString::fromUtf8(c.script));
        ASSERT_GT(peak, 0) << c.what << ": the run failed";
        EXPECT_LE(double(peak), kShadow * c.copies * double(c.bitmap))
            << c.what << ": " << peak / (1 << 20) << " MiB at the peak";
    }
}
