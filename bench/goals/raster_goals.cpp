// The smooth kernel and the flood fill beside the painter and the image fill.
#include "goals.h"
#include "raster/canvas.h"
#include "raster/smooth_pen.h"

#include <QPainter>

namespace lanqing::goals {

namespace {

// A line 200 pixels long (192 across, 56 down) between pixel centres' neighbours.
constexpr float kX1 = 200.3f, kY1 = 80.7f, kX2 = 392.3f, kY2 = 136.7f;
constexpr float kCx = 300.5f, kCy = 110.25f, kRadius = 50;

void SmoothLine(benchmark::State& st, int width)
{
    Canvas canvas(600, 220);
    DrawingState state;
    state.PenWidth = static_cast<std::int16_t>(width);
    for (auto _ : st) {
        DrawSmoothLine(canvas, state, kX1, kY1, kX2, kY2);
        benchmark::ClobberMemory();
    }
}

void SmoothCircle(benchmark::State& st, int width)
{
    Canvas canvas(600, 220);
    DrawingState state;
    state.PenWidth = static_cast<std::int16_t>(width);
    for (auto _ : st) {
        float r = kRadius;
        DrawSmoothArc(canvas, state, kCx, kCy, r, 0, 360);
        benchmark::ClobberMemory();
    }
}

// The painter stays open, so that only the drawing itself is timed.
template <typename Draw> void Antialiased(benchmark::State& st, int width, Draw draw)
{
    QImage image(600, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, width));
    p.setBrush(Qt::NoBrush);
    for (auto _ : st) {
        draw(p);
        benchmark::ClobberMemory();
    }
}

void PainterLine(benchmark::State& st, int width)
{
    Antialiased(st, width, [](QPainter& p) { p.drawLine(QPointF(kX1, kY1), QPointF(kX2, kY2)); });
}

void PainterCircle(benchmark::State& st, int width)
{
    Antialiased(st, width, [](QPainter& p) { p.drawEllipse(QPointF(kCx, kCy), kRadius, kRadius); });
}

constexpr int kFillWidth = 1920, kFillHeight = 1080;

// Each fill paints the whole canvas in the other colour, so that every
// iteration fills the full region again.
void FloodFillSolid(benchmark::State& st)
{
    Canvas canvas(kFillWidth, kFillHeight);
    canvas.FillStyle = 0;
    Colour now = kWhite;
    for (auto _ : st) {
        const Colour next = now == kWhite ? kBlack : kWhite;
        canvas.FillColor = next;
        canvas.ExtFloodFill(kFillWidth / 2, kFillHeight / 2, now);
        now = next;
        benchmark::ClobberMemory();
    }
}

void ImageFill(benchmark::State& st)
{
    QImage image(kFillWidth, kFillHeight, QImage::Format_RGB32);
    bool white = true;
    for (auto _ : st) {
        white = !white;
        image.fill(white ? 0xFFFFFFFFu : 0xFF000000u);
        benchmark::ClobberMemory();
    }
}

// The hatch leaves white between its lines: the canvas is whitened again
// outside the timing.
void FloodFillHatch(benchmark::State& st)
{
    Canvas canvas(kFillWidth, kFillHeight);
    canvas.FillStyle = 6;
    canvas.FillColor = kBlack;
    for (auto _ : st) {
        canvas.ExtFloodFill(kFillWidth / 2, kFillHeight / 2, kWhite);
        benchmark::ClobberMemory();
        st.PauseTiming();
        canvas.Clear();
        st.ResumeTiming();
    }
}

void PainterCrossPattern(benchmark::State& st)
{
    QImage image(kFillWidth, kFillHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : st) {
        {
            QPainter p(&image);
            p.fillRect(image.rect(), QBrush(Qt::black, Qt::CrossPattern));
        }
        benchmark::ClobberMemory();
        st.PauseTiming();
        image.fill(Qt::white);
        st.ResumeTiming();
    }
}

// A circle of the canvas operations (the painter's outline, filled with a
// hatch) whose radius is far beyond the canvas and whose ring crosses it.
void FarCanvasCircle(benchmark::State& st)
{
    Canvas canvas(600, 220);
    canvas.DrawWidth = 4;
    canvas.FillStyle = 6;
    const float r = 1.99e6f;
    for (auto _ : st) {
        canvas.Circle({300 - r, 110}, r);
        benchmark::ClobberMemory();
    }
}

const bool kRows[] = {
    AddRow({"smooth line 200 px, width 1 / AA painter line",
            [](benchmark::State& st) { SmoothLine(st, 1); },
            [](benchmark::State& st) { PainterLine(st, 1); }, 0, 1.0}),
    AddRow({"smooth line 200 px, width 3 / AA painter line",
            [](benchmark::State& st) { SmoothLine(st, 3); },
            [](benchmark::State& st) { PainterLine(st, 3); }, 0, 1.0}),
    AddRow({"smooth circle r 50, width 1 / AA painter ellipse",
            [](benchmark::State& st) { SmoothCircle(st, 1); },
            [](benchmark::State& st) { PainterCircle(st, 1); }, 0, 1.0}),
    AddRow({"smooth circle r 50, width 3 / AA painter ellipse",
            [](benchmark::State& st) { SmoothCircle(st, 3); },
            [](benchmark::State& st) { PainterCircle(st, 3); }, 0, 1.0}),
    AddRow({"far canvas circle r 1.99e6, 4 px, hatched / 60 Hz frame",
            FarCanvasCircle,
            {},
            kFrameSeconds,
            0.008 / kFrameSeconds}),
    AddRow({"flood fill 1920x1080 solid / QImage::fill", FloodFillSolid, ImageFill, 0, 3.0}),
    AddRow({"flood fill 1920x1080 cross hatch / fillRect CrossPattern", FloodFillHatch,
            PainterCrossPattern, 0, 1.5}),
};

} // namespace

// The solid fill, shared with the OpenCV row.
void FloodFillSolidRow(benchmark::State& st)
{
    FloodFillSolid(st);
}

} // namespace lanqing::goals
