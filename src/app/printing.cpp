/*
 * Prints the editor's drawing from its vector picture. PrintDrawing asks the editor for the
 * picture, sets the page orientation, then either runs the preview dialog, which calls
 * PrintPicture each time it repaints, or runs the print dialog and prints once.
 */
#include "app/printing.h"

#include "editor/editor.h"
#include "vector/vector_painter.h"

#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace lanqing {

void OrientFor(QPrinter& printer, const VectorPicture& picture)
{
    // Landscape only when strictly wider than tall; a square drawing prints portrait.
    printer.setPageOrientation(picture.size.width() > picture.size.height()
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
}

void PrintPicture(QPrinter& printer, const VectorPicture& picture)
{
    if (picture.size.isEmpty())
        return;
    // Full-page mode makes device coordinates start at the paper's corner, so paperRect and
    // pageRect share one origin.
    printer.setFullPage(true);
    QPainter p;
    if (!p.begin(&printer))
        return;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    const QSizeF size(picture.size);
    // Drawing pixels are taken as 96 per inch. For example, on a 1200 dpi printer the scale is
    // 12.5.
    double scale = printer.resolution() / 96.0;
    QRectF within = paper;
    if (size.width() * scale > printable.width() || size.height() * scale > printable.height()) {
        // Worked example: a 2000 × 1000 picture with a 9000 × 12000 printable area gets scale
        // min(4.5, 12) = 4.5 and is centred in the printable area instead of the paper.
        scale = std::min(printable.width() / size.width(), printable.height() / size.height());
        within = printable;
    }
    p.translate(within.center() - QPointF(size.width(), size.height()) * scale / 2);
    p.scale(scale, scale);
    PaintVectorPicture(p, picture, true);
    p.end();
}

void PrintDrawing(QWidget* parent, Editor& editor, bool preview)
{
    VectorPicture picture;
    QString error;
    if (!editor.VectorDrawing(&picture, &error)) {
        QMessageBox::warning(parent, QStringLiteral("岚青"), error);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    OrientFor(printer, picture);
    if (preview) {
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("打印预览"));
        // The preview repaints through paintRequested whenever it needs pages. The picture is
        // captured by reference and stays alive until exec returns.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&picture](QPrinter* shown) { PrintPicture(*shown, picture); });
        dialog.exec();
        return;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() == QDialog::Accepted)
        PrintPicture(printer, picture);
}

} // namespace lanqing
