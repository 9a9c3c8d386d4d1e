#include "test_support.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lanqing::test;

namespace {

struct Ran
{
    int exitCode;
    QString output;
};

// Runs `script` with sh on a virtual X display of its own, with $PEER the
// clipboard peer and $DIR `dir`. Servers are looked for from a number of this
// process's own, so that tests running side by side do not race for one.
Ran RunOnOwnDisplay(const QString& script, const QString& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("PEER"), QStringLiteral(LANQING_CLIPBOARD_PEER));
    env.insert(QStringLiteral("DIR"), dir);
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
