#pragma once

#include <QString>

namespace lanqing {

// The formats a save can write: the canvas as a picture, or the drawing
// itself (the record of what was done, a script of the batch language that
// reopens with its history).
enum class PictureFormat
{
    Bmp,
    Png,
    Drawing,
    Svg, // vector pictures drawn from the record: exports
    Pdf
};

// The first line of every drawing file (".lqs") and recovery file, and of
// every script the record writes: what tells a drawing from a picture.
inline constexpr char kDrawingScriptMagic[] = "# lanqing drawing script";

// Where the save dialog says to write the canvas, and in which format.
struct SaveTarget
{
    QString path;
    PictureFormat format = PictureFormat::Bmp;
    // Above 1: a PNG export drawn that many times finer.
    int scale = 1;
    // The canvas's untouched white left transparent (PNG, SVG, PDF): an export.
    bool transparent = false;
};

// Whether saving to the target writes something other than the canvas's own
// pixels (a finer or transparent PNG, a vector picture), which leaves the
// caption and the changed mark as they were.
inline bool IsExport(const SaveTarget& target)
{
    return target.scale > 1 || target.format == PictureFormat::Svg ||
           target.format == PictureFormat::Pdf ||
           (target.transparent && target.format == PictureFormat::Png);
}

} // namespace lanqing
