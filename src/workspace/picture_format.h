#pragma once

#include <QString>

namespace lanqing {

// The formats the canvas can be written in.
enum class PictureFormat
{
    Bmp,
    Png
};

// Where the save dialog says to write the canvas, and in which format.
struct SaveTarget
{
    QString path;
    PictureFormat format = PictureFormat::Bmp;
    // Above 1: a PNG export drawn that many times finer.
    int scale = 1;
};

} // namespace lanqing
