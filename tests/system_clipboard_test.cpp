#include "app/main_window.h"
#include "test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace lanqing;
using namespace lanqing::test;

namespace {

struct Ran
{
    int exitCode;
    QString output;
};

// Runs `script` with sh on a virtual X display of its own, with $PEER the
// clipboard peer, $TESTS these tests and $DIR `dir`. Servers are looked for from a number of this
// process's own, so that tests running side by side do not race for one.
Ran RunOnOwnDisplay(const QString& script, const QString& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("PEER"), QStringLiteral(LANQING_CLIPBOARD_PEER));
    env.insert(QStringLiteral("DIR"), dir);
    env.insert(QStringLiteral("TESTS"), QCoreApplication::applicationFilePath());
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    const int first = 100 + int(QCoreApplication::applicationPid() % 800);
    p.start(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-n"), QString::number(first),
             QStringLiteral("-s"), QStringLiteral("-screen 0 640x480x24"), QStringLiteral("sh"),
             QStringLiteral("-c"), script});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {-2, QStringLiteral("did not end")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

// Starts a serving peer in the background and waits until it serves.
const QString kServe = QStringLiteral(R"(
"$PEER" %1 > "$DIR/serve.log" 2>&1 &
pid=$!
i=0
while ! grep -q ready "$DIR/serve.log"; do
    i=$((i + 1)); if [ $i -gt 200 ]; then cat "$DIR/serve.log"; exit 3; fi; sleep 0.1
done
%2
status=$?
kill $pid
exit $status
)");

bool Have(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

QString Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// What Copy puts on the clipboard reaches another program as PNG and as BMP.
TEST(SystemClipboard, AnotherProgramReadsWhatCopyPutThere)
{
    if (!Have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    struct Reader
    {
        const char* needs;
        const char* commands;
        bool bmp; // also reads the image/bmp type
    };
    const Reader kReaders[] = {
        {"xvfb-run", R"("$PEER" read "$DIR/got.png" > "$DIR/types.txt")", false},
        {"xclip",
         "xclip -selection clipboard -t TARGETS -o > \"$DIR/types.txt\" &&\n"
         "xclip -selection clipboard -t image/png -o > \"$DIR/got.png\" &&\n"
         "xclip -selection clipboard -t image/bmp -o > \"$DIR/got.bmp\"",
         true},
    };
    for (const Reader& r : kReaders) {
        if (!Have(r.needs)) {
            std::printf("skipping the reader %s: not installed\n", r.needs);
            continue;
        }
        QTemporaryDir dir;
        const Ran ran = RunOnOwnDisplay(
            kServe.arg(QStringLiteral("copy \"$DIR/put.png\""), QString::fromLatin1(r.commands)),
            dir.path());
        ASSERT_EQ(ran.exitCode, 0) << r.needs << ": " << ran.output.toStdString();
        const QImage put(dir.filePath(QStringLiteral("put.png")));
        ASSERT_EQ(put.size(), QSize(90, 65)) << "the selected block";
        EXPECT_GT(CountNonWhite(put), 100);
        const QString types = Read(dir.filePath(QStringLiteral("types.txt")));
        EXPECT_TRUE(types.contains(QStringLiteral("image/png"))) << types.toStdString();
        EXPECT_TRUE(types.contains(QStringLiteral("image/bmp"))) << types.toStdString();
        EXPECT_TRUE(SamePixels(QImage(dir.filePath(QStringLiteral("got.png")), "PNG"), put))
            << r.needs;
        if (r.bmp) {
            EXPECT_TRUE(SamePixels(QImage(dir.filePath(QStringLiteral("got.bmp")), "BMP"), put));
        }
    }
}

// A PNG that another program copied is pasted as it is.
TEST(SystemClipboard, PasteTakesAPngAnotherProgramCopied)
{
    if (!Have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    QImage source(120, 80, QImage::Format_RGB32);
    source.fill(Qt::white);
    {
        QPainter p(&source);
        p.fillRect(10, 10, 50, 30, QColor(200, 30, 40));
        p.fillRect(70, 40, 40, 30, QColor(20, 90, 200));
    }
    struct Offerer
    {
        const char* needs;
        QString commands;
    };
    const QString paste = QStringLiteral(R"("$PEER" paste "$DIR/pasted.png")");
    const Offerer kOfferers[] = {
        {"xvfb-run", kServe.arg(QStringLiteral("offer \"$DIR/source.png\""), paste)},
        {"xclip", QStringLiteral("xclip -selection clipboard -t image/png -i \"$DIR/source.png\""
                                 " &&\n") +
                      paste},
    };
    for (const Offerer& o : kOfferers) {
        if (!Have(o.needs)) {
            std::printf("skipping the offerer %s: not installed\n", o.needs);
            continue;
        }
        QTemporaryDir dir;
        ASSERT_TRUE(source.save(dir.filePath(QStringLiteral("source.png")), "PNG"));
        const Ran ran = RunOnOwnDisplay(o.commands, dir.path());
        ASSERT_EQ(ran.exitCode, 0) << o.needs << ": " << ran.output.toStdString();
        const QImage pasted(dir.filePath(QStringLiteral("pasted.png")), "PNG");
        ASSERT_FALSE(pasted.isNull()) << o.needs;
        EXPECT_TRUE(SamePixels(pasted.copy(0, 0, 120, 80), source)) << o.needs;
        EXPECT_TRUE(IsAllWhite(pasted.copy(120, 0, pasted.width() - 120, pasted.height())))
            << o.needs << ": the rest of the canvas stays white";
    }
}

namespace {

// The open dialog as the window asks for it: when it was asked for.
class Dialogs : public UserQuestions
{
  public:
    explicit Dialogs(const QElapsedTimer& clock) : clock_(clock) {}
    Answer AskSaveChanges(bool) override { return Answer::No; }
    std::optional<QString> AskOpenFileName() override
    {
        openAskedAt = clock_.elapsed();
        return std::nullopt;
    }
    std::optional<QString> AskSaveFileName() override { return std::nullopt; }
    void ShowError(const QString& message) override { errors << message; }
    std::atomic<qint64> openAskedAt{-1};
    QStringList errors;

  private:
    const QElapsedTimer& clock_;
};

} // namespace

// Run by the test below, on a display where the clipboard's owner never
// answers: Ctrl+O, pressed while the clipboard watch would be asking, is
// handled at once, and Paste says that the owner does not answer, waiting
// for it once at most.
TEST(SilentClipboardOwner, TheWindowGoesOnAndPasteSaysWhy)
{
    if (!qEnvironmentVariableIsSet("LANQING_SILENT_OWNER"))
        GTEST_SKIP() << "run by SystemClipboard.ASilentOwnerNeverFreezesTheWindow";
    QElapsedTimer clock;
    clock.start();
    Dialogs dialogs(clock);
    ImageDraw window(&dialogs);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    std::atomic<qint64> pressedAt{-1};
    // Pressed from outside the event loop, at a moment it does not choose.
    std::thread presser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        pressedAt = clock.elapsed();
        QMetaObject::invokeMethod(
            &window, [&window] { QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier); },
            Qt::QueuedConnection);
    });
    while (dialogs.openAskedAt < 0 && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    presser.join();
    ASSERT_GE(dialogs.openAskedAt, 0) << "Ctrl+O never reached the open dialog";
    std::printf("Ctrl+O reached the open dialog %lld ms after it was pressed\n",
                static_cast<long long>(dialogs.openAskedAt - pressedAt));
    EXPECT_LT(dialogs.openAskedAt - pressedAt, 1000) << "the window was frozen";

    // The owner is silent: Paste stays offered, and says why it gives nothing.
    while (clock.elapsed() < dialogs.openAskedAt + 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(window.editor().ws().commands.Enabled(Command::Paste));
    for (int paste = 0; paste < 2; ++paste) {
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(window.editor().Paste());
        ASSERT_EQ(dialogs.errors.size(), paste + 1);
        EXPECT_TRUE(dialogs.errors.back().contains(QStringLiteral("没有响应")))
            << dialogs.errors.back().toStdString();
        if (paste == 1) {
            EXPECT_LT(waited.elapsed(), 1000) << "a second paste waited again";
        }
    }
}

// Another program that takes the clipboard and then hangs keeps no key of
// the window from being handled (the test above, on a display of its own).
TEST(SystemClipboard, ASilentOwnerNeverFreezesTheWindow)
{
    if (!Have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("source.png")), "PNG"));
    const Ran ran = RunOnOwnDisplay(QStringLiteral(R"(
"$PEER" hang "$DIR/source.png" > "$DIR/serve.log" 2>&1 &
pid=$!
i=0
while ! grep -q ready "$DIR/serve.log"; do
    i=$((i + 1)); if [ $i -gt 200 ]; then cat "$DIR/serve.log"; kill -9 $pid; exit 3; fi; sleep 0.1
done
LANQING_SILENT_OWNER=1 QT_QPA_PLATFORM=xcb "$TESTS" --gtest_filter='SilentClipboardOwner.*'
status=$?
kill -9 $pid
exit $status
)"),
                                    dir.path());
    EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString();
    EXPECT_TRUE(ran.output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << ran.output.toStdString();
}
