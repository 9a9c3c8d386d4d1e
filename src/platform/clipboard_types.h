#pragma once

namespace lanqing {

// The types a picture on the clipboard is read from, in the order they are
// tried: the formats Open reads, under the names programs offer them by.
inline constexpr const char* kClipboardPictureTypes[] = {
    "image/png",  "image/bmp", "image/x-bmp",  "image/x-MS-bmp",           "image/x-win-bitmap",
    "image/jpeg", "image/gif", "image/x-icon", "image/vnd.microsoft.icon",
};

} // namespace lanqing
