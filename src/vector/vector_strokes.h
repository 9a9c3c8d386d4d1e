#pragma once

// Pieces the painter of vector pictures shares between its sources.

#include "vector/vector_picture.h"

#include <QColor>

#include <cstddef>

class QPainter;

namespace lanqing::vector_strokes {

inline QColor ColourOf(Colour c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// The smooth pen's lines and arcs. `first` is the item of a run's first
// smooth line; returns the number of items painted (a run of joined lines
// with one pen, and the freehand dots between them, is one path).
std::size_t PaintSmoothRun(QPainter& p, const std::vector<VectorItem>& items, std::size_t first,
                           const QRect& page);
void PaintSmoothArc(QPainter& p, const CanvasOp& op);
void PaintSmoothPoint(QPainter& p, const CanvasOp& op);

} // namespace lanqing::vector_strokes
