/*
 * Each icon here is one 16 x 16 pixmap filled with a single flat colour, the same for any
 * argument. Both canvas pointers are the standard cross.
 */
#include "app/icons.h"

#include <QPixmap>

namespace lanqing {

namespace {

QIcon Square(QColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

QIcon PaletteIcon(int)
{
    return Square(Qt::lightGray);
}

QIcon LineStyleIcon(int)
{
    return Square(Qt::gray);
}

QIcon FillStyleIcon(int)
{
    return Square(Qt::gray);
}

QIcon CommandIcon(Command)
{
    return Square(Qt::darkGray);
}

QCursor EraserCursor()
{
    return QCursor(Qt::CrossCursor);
}

QCursor FillCursor()
{
    return QCursor(Qt::CrossCursor);
}

QIcon AppIcon()
{
    return Square(Qt::darkGreen);
}

} // namespace lanqing
