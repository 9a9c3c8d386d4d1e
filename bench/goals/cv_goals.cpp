// The flood fill beside OpenCV's, on the same 4-byte pixels.
#include "goals.h"

#include <QImage>

#include <opencv2/imgproc.hpp>

namespace lanqing::goals {

// The project side of the flood-fill row, declared here so the row below can name it.
void FloodFillSolidRow(benchmark::State& st);

namespace {

void CvFloodFill(benchmark::State& st)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    // The matrix wraps the image's own pixels without a copy, one 32-bit int per pixel, with the
    // image's row length as its step.
    cv::Mat pixels(image.height(), image.width(), CV_32SC1, image.bits(),
                   static_cast<size_t>(image.bytesPerLine()));
    bool white = true;
    for (auto _ : st) {
        // The colour alternates, so every fill repaints all 1920 x 1080 pixels of the solid image:
        // first black, then white again.
        white = !white;
        const int value = static_cast<int>(white ? 0xFFFFFFFFu : 0xFF000000u);
        cv::floodFill(pixels, cv::Point(960, 540), cv::Scalar(value));
        benchmark::ClobberMemory();
    }
}

// With a goal of 0.5, the project's fill may take at most half of OpenCV's time.
const bool kRow =
    AddRow({"flood fill 1920x1080 solid / cv::floodFill", FloodFillSolidRow, CvFloodFill, 0, 0.5});

} // namespace

} // namespace lanqing::goals
