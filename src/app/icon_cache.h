#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace lanqing {

// The pictures of one palette button at scale 1 and 2 (both null for a
// button without a tool).
struct ButtonPictures
{
    QImage one, two;
};

// Drawing the palette pictures in code is a large part of start-up, so they
// are kept on disk between runs: one small file per palette in the
// platform's cache folder, valid only for the program that wrote it (its
// version, size and time of its build). A file that is missing, damaged or
// from another build is ignored and written anew.

// The pictures of buttons 1..50 of `palette`, drawn now.
std::vector<ButtonPictures> DrawPalettePictures(int palette);
// The same pictures, from `folder` when it holds them for this build, drawn
// and kept there otherwise.
std::vector<ButtonPictures> PalettePictures(int palette, const QString& folder);
// The icons of the buttons 1..50 of `palette` (index 0 unused), through the
// cache in the platform's cache folder.
std::vector<QIcon> PaletteButtonIcons(int palette);

// The cache file's content and its reading; `key` names the build.
QByteArray EncodePalettePictures(const std::vector<ButtonPictures>& pictures,
                                 const QByteArray& key);
std::optional<std::vector<ButtonPictures>> DecodePalettePictures(const QByteArray& data,
                                                                 const QByteArray& key);
QString PaletteCacheFile(const QString& folder, int palette);

} // namespace lanqing
