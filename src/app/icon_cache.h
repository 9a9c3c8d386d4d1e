#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace lanqing {

// Drawing the palette, command and program pictures in code is a large part
// of start-up, so they are kept on disk between runs: one file for each set
// in the platform's cache folder, valid only for the program that wrote it
// (its version, size and time of its build). A file that is missing, damaged
// or from another build is ignored and written anew.

// The pictures of the set `name` in `folder`, each of its size in `sizes` or
// null; drawn by `draw` and kept when the folder holds no valid copy.
std::vector<QImage> KeptPictures(const QString& folder, const QString& name,
                                 const std::vector<QSize>& sizes,
                                 const std::function<std::vector<QImage>()>& draw);
// The platform's cache folder.
QString PictureCacheFolder();

// The pictures of one palette button at scale 1 and 2 (both null for a
// button without a tool).
struct ButtonPictures
{
    QImage one, two;
};
// The pictures of buttons 1..50 of `palette`, drawn now.
std::vector<ButtonPictures> DrawPalettePictures(int palette);
// The same pictures, kept in `folder`.
std::vector<ButtonPictures> PalettePictures(int palette, const QString& folder);
// The icons of the buttons 1..50 of `palette` (index 0 unused), kept in the
// platform's cache folder.
std::vector<QIcon> PaletteButtonIcons(int palette);

// The cache file's content and its reading; `key` names the build.
QByteArray EncodePictures(const std::vector<QImage>& pictures, const QByteArray& key);
std::optional<std::vector<QImage>> DecodePictures(const QByteArray& data, const QByteArray& key,
                                                  const std::vector<QSize>& sizes);
QString PictureCacheFile(const QString& folder, const QString& name);

} // namespace lanqing
