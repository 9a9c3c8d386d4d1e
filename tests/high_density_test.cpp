/*
 * Checks that at device pixel ratios of 2 and 1.5 a line one canvas pixel wide shows as a whole
 * number of sharp device pixels at several zooms. The parent test starts this same test binary
 * under xvfb-run with a Qt scale factor set and runs only the disabled test. That test draws a
 * vertical line, zooms, grabs the screen and counts dark and grey device pixels across one row of
 * the line with DarkRun.
 */
#include "app/canvas_zoom.h"
#include "test_support.h"
#include "window_support.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// Which device pixels of one screen row, across the canvas, are dark.
struct DarkPixels
{
    // first and last stay -1 when the row has no dark pixel.
    int first = -1, last = -1, dark = 0, grey = 0;
};

DarkPixels DarkRun(const QImage& screen, int row, int from, int to)
{
    DarkPixels run;
    for (int x = from; x < to; ++x) {
        const int level = qGray(screen.pixel(x, row));
        // Grey levels below 64 count as dark, 64 to 191 as grey, which here means a blurred edge,
        // and lighter ones are ignored.
        if (level < 64) {
            if (run.first < 0)
                run.first = x;
            run.last = x;
            ++run.dark;
        } else if (level < 192) {
            ++run.grey;
        }
    }
    return run;
}

// A vertical 1-pixel line at canvas x = 100 as the X server shows it, at
// `zoom`: the dark device columns in the middle row of the line.
DarkPixels ShownLine(ImageDraw& window, Zoom zoom)
{
    window.Work().Frame()->ZoomAround(zoom, {0, 0});
    QCoreApplication::processEvents();
    // Gives the repaint time to reach the X server before the screen is grabbed.
    QTest::qWait(300);
    QScreen* screen = window.screen();
    const QImage shot = screen->grabWindow(0).toImage();
    const double ratio = window.devicePixelRatioF();
    const CanvasWidget* canvas = window.Work().Frame()->Canvas();
    const QPoint line = canvas->mapToGlobal(canvas->WidgetPointOf({100, 80}));
    // Logical screen coordinates times the ratio give device pixels in the screenshot; the row
    // lies two logical pixels below canvas y = 80, and 40 device pixels on either side of the line
    // are scanned.
    const int row = int(std::lround((line.y() + 2) * ratio));
    const int x = int(std::lround(line.x() * ratio));
    return DarkRun(shot, row, x - 40, x + 40);
}

} // namespace

// Runs in a program of its own at a scale factor of 1.5 or 2 on a virtual X
// display: the parent test below starts it.
TEST(HighDensityScreen, DISABLED_CanvasPixelsAreSharpSquaresOfDevicePixels)
{
    ScriptedQuestions questions;
    MemoryClipboard clipboard;
    ImageDraw window(&questions, &clipboard);
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.editor().ChooseTool(5);
    // The drag with tool 5 draws the vertical line at canvas x = 100 that ShownLine measures.
    window.editor().Drag({100, 20}, {100, 200});
    const double ratio = window.devicePixelRatioF();
    struct Case
    {
        Zoom zoom;
        int width; // device pixels of the 1-pixel line
    };
    std::vector<Case> cases;
    // Each expected width is one canvas pixel times zoom times ratio, for example 4/3 × 1.5 = 2
    // and 3 × 2 = 6 device pixels.
    if (ratio == 2)
        cases = {{kActualSize, 2}, {Zoom{3, 1}, 6}, {Zoom{1, 2}, 1}};
    else if (ratio == 1.5)
        cases = {{Zoom{4, 3}, 2}, {Zoom{2, 1}, 3}, {Zoom{2, 3}, 1}};
    // Any other ratio means the parent's scale factor did not take effect, and the test fails.
    ASSERT_FALSE(cases.empty()) << "device pixel ratio " << ratio;
    for (const Case& c : cases) {
        const DarkPixels run = ShownLine(window, c.zoom);
        EXPECT_EQ(run.dark, c.width) << c.zoom.Label().toStdString() << " at " << ratio;
        EXPECT_EQ(run.last - run.first + 1, c.width) << "one run of dark pixels";
        EXPECT_EQ(run.grey, 0) << "no blurred edge at " << c.zoom.Label().toStdString();
    }
}

TEST(HighDensityScreen, ALineOfOneCanvasPixelShowsAsWholeDevicePixelsAtScale2And1Point5)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";
    for (const char* scale : {"2", "1.5"}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        // Starting the display number from the process id spreads concurrent runs over different
        // displays; -a lets xvfb-run look further if that number is taken.
        const int first = 100 + int(QCoreApplication::applicationPid() % 800);
        p.start(QStringLiteral("xvfb-run"),
                {QStringLiteral("-a"), QStringLiteral("-n"), QString::number(first),
                 QStringLiteral("-s"), QStringLiteral("-screen 0 2000x1400x24"),
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=HighDensityScreen.DISABLED_*")});
        ASSERT_TRUE(p.waitForFinished(120000)) << scale;
        const QString output = QString::fromLocal8Bit(p.readAll());
        EXPECT_EQ(p.exitCode(), 0) << "at scale " << scale << ":\n" << output.toStdString();
        // The exit code alone would also be 0 if the filter matched no test, so the child's output
        // must report one passed test.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}
