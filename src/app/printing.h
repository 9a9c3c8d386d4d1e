#pragma once

#include "vector/vector_picture.h"

class QPrinter;
class QWidget;

namespace lanqing {

class Editor;

// Paints the drawing on the printer's pages through the vector picture, at
// the printer's resolution: at its size of 96 dots per inch, centred on the
// paper; a drawing larger than the printable area is fitted into it,
// keeping its proportions. What the record cannot give prints as bitmaps.
void PrintPicture(QPrinter& printer, const VectorPicture& picture);
// The printer's page takes the drawing's orientation.
void OrientFor(QPrinter& printer, const VectorPicture& picture);

// "打印…" and "打印预览…": the drawing through the print dialog, or shown
// page by page in the preview first.
void PrintDrawing(QWidget* parent, Editor& editor, bool preview);

} // namespace lanqing
