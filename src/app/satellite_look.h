#pragma once

#include "raster/canvas.h"

#include <QColor>
#include <QFont>

class QComboBox;
class QLabel;
class QPoint;
class QSize;
class QString;
class QWidget;

namespace lanqing {

// A colour of the 0x00BBGGRR form as Qt sees it.
inline QColor QColorOf(Colour c)
{
    return QColor::fromRgb(Canvas::ToRgb(c));
}

// The small windows write in a 12-pixel CJK face, so that their captions
// fit the places they are given.
QFont SatelliteFont();
// A caption whose text starts at the top of its place, as the small windows
// lay them out; tall enough for the face's descent.
QLabel* MakeCaption(QWidget* parent, const QString& text, QPoint at, int width);
// The text of an editable box as the core holds it, without raising its
// change again.
void ShowComboText(QComboBox* box, const QString& text);
// Background of a widget and the colour of its text.
void SetColours(QWidget* widget, Colour background, Colour text);
// Where a window of outer size `outer` goes when its place is `wanted` beside
// `mainWindow`: that place, moved just enough to lie inside the available
// area of the main window's screen.
QPoint KeptOnScreen(QPoint wanted, QSize outer, const QWidget* mainWindow);

} // namespace lanqing
