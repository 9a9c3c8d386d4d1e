// Event to painted frame for one pointer move in the main window, on a small
// and on a large canvas: a preview drag on the canvas and the drag of a
// selected block. Run it on a display large enough to show the large canvas
// whole, for example
//   xvfb-run -s "-screen 0 4200x2600x24" build/bench/goals/lanqing_repaint_probe
// Each move is sent as a mouse event and timed until the window has painted
// and flushed it; the table gives the median of many moves, wall clock.
// A second table gives the same moves on the large canvas zoomed to 800 %
// beside 100 %, and the time from a zoom command to its painted frame.
#include "app/canvas_frame.h"
#include "app/canvas_widget.h"
#include "app/main_window.h"
#include "app/work_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using namespace lanqing;

constexpr int kMoves = 200;
constexpr double kGoal = 1.5;

// Counts the paint events of the canvas and its frame.
class PaintCounter : public QObject
{
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void Send(QWidget* to, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), to->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// One move: the event, then the event loop until the paint it caused is done.
double TimedMove(QWidget* to, QPoint at, PaintCounter& counter)
{
    QElapsedTimer timer;
    timer.start();
    const int before = counter.paints;
    Send(to, QEvent::MouseMove, at);
    while (counter.paints == before)
        QApplication::processEvents();
    QApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The main window with a canvas of one size, shown whole.
struct Probe
{
    ImageDraw window;
    CanvasWidget* canvas = nullptr;
    SelectionFrame* frame = nullptr;
    PaintCounter counter;
    std::vector<double> preview, block, whole;

    Probe(int width, int height, QSize windowSize = {})
    {
        window.editor().ResizeCanvas(width, height);
        window.resize(windowSize.isEmpty() ? QSize(width + 400, height + 300) : windowSize);
        window.show();
        QApplication::processEvents();
        canvas = window.findChild<CanvasWidget*>();
        frame = window.findChild<SelectionFrame*>();
        canvas->installEventFilter(&counter);
        frame->installEventFilter(&counter);
    }
    CanvasFrame* Frame() { return window.Work().Frame(); }
    // Where the canvas widget and the selection frame show canvas pixel `pixel`.
    QPoint At(QPoint pixel) const { return canvas->WidgetPointOf(pixel); }
    QPoint OnFrame(QPoint pixel) const { return At(pixel) - frame->pos(); }
    // From a zoom command to its frame on the screen.
    double TimedZoom(Zoom zoom)
    {
        QElapsedTimer timer;
        timer.start();
        const int before = counter.paints;
        Frame()->ZoomAround(zoom, {0, 0});
        while (counter.paints == before)
            QApplication::processEvents();
        QApplication::processEvents();
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    double WholeRepaint()
    {
        QElapsedTimer timer;
        timer.start();
        const int before = counter.paints;
        canvas->update();
        while (counter.paints == before)
            QApplication::processEvents();
        QApplication::processEvents();
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
};

// The two windows take turns move by move, so that a change in the load of
// the machine weighs on both alike.
void Measure(Probe& small, Probe& large)
{
    Probe* const probes[] = {&small, &large};
    // A rectangle dragged between two nearby corners.
    for (Probe* p : probes) {
        p->window.editor().ChooseTool(9);
        Send(p->canvas, QEvent::MouseButtonPress, {100, 60});
    }
    for (int i = 0; i < kMoves; ++i)
        for (Probe* p : probes)
            p->preview.push_back(
                TimedMove(p->canvas, {i % 2 ? 300 : 302, i % 2 ? 150 : 151}, p->counter));
    // A 200 x 100 block lifted and dragged by a pixel or two.
    for (Probe* p : probes) {
        Send(p->canvas, QEvent::MouseButtonRelease, {302, 151});
        p->window.editor().ChooseTool(1);
        p->window.editor().Drag({100, 60}, {300, 160});
        QApplication::processEvents();
        Send(p->frame, QEvent::MouseButtonPress, {50, 50});
    }
    for (int i = 0; i < kMoves; ++i)
        for (Probe* p : probes)
            p->block.push_back(TimedMove(p->frame, {i % 2 ? 51 : 53, i % 2 ? 51 : 50}, p->counter));
    // For comparison: the whole canvas painted anew, as after a change that
    // does not say where it happened.
    for (Probe* p : probes)
        Send(p->frame, QEvent::MouseButtonRelease, {53, 50});
    for (int i = 0; i < kMoves / 4; ++i)
        for (Probe* p : probes)
            p->whole.push_back(p->WholeRepaint());
}

// The moves of Measure on one canvas at two zooms, given in canvas pixels:
// the same drawing, the same changes, more screen pixels per canvas pixel.
void MeasureZoomed(Probe& actual, Probe& zoomed)
{
    Probe* const probes[] = {&actual, &zoomed};
    for (Probe* p : probes) {
        p->window.editor().ChooseTool(9);
        Send(p->canvas, QEvent::MouseButtonPress, p->At({100, 60}));
    }
    for (int i = 0; i < kMoves; ++i)
        for (Probe* p : probes)
            p->preview.push_back(
                TimedMove(p->canvas, p->At({i % 2 ? 300 : 302, i % 2 ? 150 : 151}), p->counter));
    for (Probe* p : probes) {
        Send(p->canvas, QEvent::MouseButtonRelease, p->At({302, 151}));
        p->window.editor().ChooseTool(1);
        p->window.editor().Drag({100, 60}, {300, 160});
        QApplication::processEvents();
        Send(p->frame, QEvent::MouseButtonPress, p->OnFrame({150, 110}));
    }
    for (int i = 0; i < kMoves; ++i)
        for (Probe* p : probes)
            p->block.push_back(TimedMove(
                p->frame, p->OnFrame({i % 2 ? 151 : 153, i % 2 ? 111 : 110}), p->counter));
    for (Probe* p : probes)
        Send(p->frame, QEvent::MouseButtonRelease, p->OnFrame({153, 110}));
}

// Every step from 25 % up to 800 % and back down, `rounds` times; each
// step's times under the zoom it went to ("150%" up, "150%-" down).
std::map<QString, std::vector<double>> ZoomSteps(Probe& p, int rounds)
{
    std::map<QString, std::vector<double>> times;
    const DeviceRatio ratio = DeviceRatio::Of(p.window.devicePixelRatioF());
    p.TimedZoom(kLeastZoom);
    for (int r = 0; r < rounds; ++r) {
        while (p.Frame()->CurrentZoom() < kMostZoom) {
            const Zoom to = ZoomedIn(p.Frame()->CurrentZoom(), ratio);
            times[to.Label()].push_back(p.TimedZoom(to));
        }
        while (kLeastZoom < p.Frame()->CurrentZoom()) {
            const Zoom to = ZoomedOut(p.Frame()->CurrentZoom(), ratio);
            times[to.Label() + QLatin1Char('-')].push_back(p.TimedZoom(to));
        }
    }
    return times;
}

double Row(const char* label, const std::vector<double>& small, const std::vector<double>& large)
{
    const double a = Median(small), b = Median(large);
    std::printf("%-28s %9.3f ms %9.3f ms %7.2fx\n", label, a, b, b / a);
    return b / a;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Probe small(600, 220), large(3840, 2160);
    Measure(small, large);
    std::printf("%-28s %12s %12s %8s\n", "one pointer move", "600x220", "3840x2160", "ratio");
    const double preview = Row("preview drag (tool 9)", small.preview, large.preview);
    const double block = Row("block drag (200x100)", small.block, large.block);
    Row("whole canvas repainted", small.whole, large.whole);
    const QSize shown = large.canvas->visibleRegion().boundingRect().size();
    std::printf("large canvas shown: %dx%d\n", shown.width(), shown.height());
    std::printf("goal <= %.1fx: %s\n\n", kGoal, preview <= kGoal && block <= kGoal ? "met" : "NO");

    // The large canvas at 800 % beside 100 %, in windows of one size.
    Probe actual(3840, 2160), zoomed(3840, 2160);
    zoomed.Frame()->ZoomAround(kMostZoom, {0, 0});
    QApplication::processEvents();
    MeasureZoomed(actual, zoomed);
    std::printf("%-28s %12s %12s %8s\n", "one pointer move, 3840x2160", "100%", "800%", "ratio");
    const double zoomedPreview = Row("preview drag (tool 9)", actual.preview, zoomed.preview);
    const double zoomedBlock = Row("block drag (200x100)", actual.block, zoomed.block);
    std::printf("goal <= %.1fx: %s\n\n", kGoal,
                zoomedPreview <= kGoal && zoomedBlock <= kGoal ? "met" : "NO");

    // One zoom step to its painted frame, in a full-HD window and in the
    // window that shows the canvas whole at 100 %: the median of each step,
    // the slowest first.
    constexpr double kStepGoalMs = 16;
    Probe fullHd(3840, 2160, QSize(1920, 1080));
    bool stepsMet = true;
    for (Probe* p : {&fullHd, &actual}) {
        std::vector<std::pair<double, QString>> steps;
        for (const auto& [to, times] : ZoomSteps(*p, 5))
            steps.emplace_back(Median(times), to);
        std::sort(steps.rbegin(), steps.rend());
        std::printf("zoom step to, 3840x2160 in %dx%d (ms):", p->window.width(),
                    p->window.height());
        for (const auto& [ms, to] : steps)
            std::printf(" %s %.1f", qPrintable(to), ms);
        std::printf("\n");
        stepsMet = stepsMet && steps.front().first <= kStepGoalMs;
    }
    std::printf("goal: every step <= %.0f ms: %s\n", kStepGoalMs, stepsMet ? "met" : "NO");
    return 0;
}
