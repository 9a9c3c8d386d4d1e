// Event to painted frame for one pointer move in the main window, on a small
// and on a large canvas: a preview drag on the canvas and the drag of a
// selected block. Run it on a display large enough to show the large canvas
// whole, for example
//   xvfb-run -s "-screen 0 4200x2600x24" build/bench/goals/lanqing_repaint_probe
// Each move is sent as a mouse event and timed until the window has painted
// and flushed it; the table gives the median of many moves, wall clock.
#include "app/canvas_widget.h"
#include "app/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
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

    Probe(int width, int height)
    {
        window.editor().ResizeCanvas(width, height);
        window.resize(width + 400, height + 300);
        window.show();
        QApplication::processEvents();
        canvas = window.findChild<CanvasWidget*>();
        frame = window.findChild<SelectionFrame*>();
        canvas->installEventFilter(&counter);
        frame->installEventFilter(&counter);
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
    std::printf("goal <= %.1fx: %s\n", kGoal, preview <= kGoal && block <= kGoal ? "met" : "NO");
    return 0;
}
