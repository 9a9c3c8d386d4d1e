// Writes PNG pictures of every palette icon, the style and command icons,
// the pointers and the small windows into a folder, for a look at them:
//   lanqing_gallery OUTDIR        (under xvfb-run for real window pictures)
#include "app/colour_palette.h"
#include "app/help_windows.h"
#include "app/icons.h"
#include "app/picker_window.h"
#include "app/text_window.h"

#include <QApplication>
#include <QBitmap>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace lanqing;

namespace {

// Pictures in rows, each scaled up without smoothing, on light grey.
QImage Sheet(int count, int perRow, int cell, const std::function<QImage(int)>& picture)
{
    // Rows are the count divided by perRow, rounded up, so 200 icons at 50 per row give 4 rows;
    // each cell takes cell plus 4 pixels, with a 4-pixel margin round the sheet.
    const int rows = (count + perRow - 1) / perRow;
    QImage sheet(perRow * (cell + 4) + 4, rows * (cell + 4) + 4, QImage::Format_ARGB32);
    sheet.fill(QColor(0xD4, 0xD0, 0xC8));
    QPainter p(&sheet);
    for (int i = 0; i < count; ++i) {
        const QImage image = picture(i);
        // A null picture leaves its cell as bare grey background.
        if (image.isNull())
            continue;
        // Fast transformation keeps the pixels hard-edged when blown up; a picture that is not
        // square stays smaller than the cell on one side.
        QImage big = image.scaled(cell, cell, Qt::KeepAspectRatio, Qt::FastTransformation);
        // With the ratio at 1, the painter draws the image at its pixel size, so a 2x picture is
        // not shrunk back to half size.
        big.setDevicePixelRatio(1);
        p.drawImage(4 + (i % perRow) * (cell + 4), 4 + (i / perRow) * (cell + 4), big);
    }
    return sheet;
}

QImage IconImage(const QIcon& icon, int scale)
{
    // The size is 16 by 16 in logical units at the given device pixel ratio, so scale 2 asks for
    // 32 by 32 pixels.
    return icon.pixmap(QSize(16, 16), scale).toImage();
}

QImage CursorImage(const QCursor& cursor)
{
    const QImage bits = cursor.bitmap().toImage();
    const QImage mask = cursor.mask().toImage();
    QImage out(bits.size(), QImage::Format_ARGB32);
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x) {
            // Dark pixels count as set. Where the mask is set, the bit picks black or white; a bit
            // without mask is painted magenta so that case stands out; neither gives transparency.
            const bool b = qGray(bits.pixel(x, y)) < 128, m = qGray(mask.pixel(x, y)) < 128;
            out.setPixel(x, y,
                         m ? (b ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                           : (b ? qRgb(255, 0, 255) : qRgba(0, 0, 0, 0)));
        }
    return out;
}

void Save(const QImage& image, const QString& dir, const char* name)
{
    const QString path = QDir(dir).filePath(QString::fromLatin1(name));
    if (!image.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void SaveIcons(const QString& dir)
{
    // Each icon sheet is written twice, once per scale, with the scale in the file name.
    for (int scale : {1, 2}) {
        const int cell = 64;
        // Palette icons are numbered from 1, so the cells hold icons 1 to 200.
        Save(Sheet(200, 50, cell, [scale](int i) { return PaletteIconImage(i + 1, scale); }), dir,
             scale == 1 ? "palette_1x.png" : "palette_2x.png");
        Save(Sheet(14, 14, cell,
                   [scale](int i) {
                       // Cells 0 to 5 hold line styles 1 to 6, and cells 6 to 13 hold fill styles
                       // 1 to 8, since i minus 5 runs from 1 to 8.
                       return IconImage(i < 6 ? LineStyleIcon(i + 1) : FillStyleIcon(i - 5), scale);
                   }),
             dir, scale == 1 ? "styles_1x.png" : "styles_2x.png");
        // One cell per Command value from 0 up to kCommandCount minus 1, twelve to a row.
        Save(Sheet(static_cast<int>(kCommandCount), 12, cell,
                   [scale](int i) {
                       return IconImage(CommandDrawnIcon(static_cast<Command>(i)), scale);
                   }),
             dir, scale == 1 ? "commands_1x.png" : "commands_2x.png");
    }
    Save(
        Sheet(2, 2, 128, [](int i) { return CursorImage(i == 0 ? EraserCursor() : FillCursor()); }),
        dir, "cursors.png");
    Save(Sheet(1, 1, 128, [](int) { return AppIcon().pixmap(128).toImage(); }), dir, "app.png");
}

void SaveWindows(const QString& dir)
{
    Editor editor;
    QWidget main;
    main.setGeometry(100, 100, 700, 450);
    main.show();
    auto* picker = new PickerWindow(editor, &main);
    auto* palette = new ColourPaletteWindow(editor, &main);
    auto* text = new TextWindow(editor, &main);
    palette->show();
    // Each change to the editor is followed by processing events, so the windows redraw before
    // they are grabbed.
    editor.PickColour(0x000000FF);
    editor.ChooseTool(118);
    QApplication::processEvents();
    Save(picker->grab().toImage(), dir, "picker_118.png");
    editor.ChooseTool(72);
    QApplication::processEvents();
    Save(picker->grab().toImage(), dir, "picker_72.png");
    Save(palette->grab().toImage(), dir, "palette.png");
    editor.ChooseTool(3);
    editor.Press(MouseButton::Left, 40, 40);
    editor.TextEntry(QStringLiteral("F=ma"));
    editor.TextSymbol(3);
    QApplication::processEvents();
    Save(text->grab().toImage(), dir, "text.png");
    ReadMeWindow::ShowReadMe(&main);
    AboutWindow::ShowAbout(&main);
    QApplication::processEvents();
    Save(ReadMeWindow::Instance()->grab().toImage(), dir, "readme.png");
    Save(AboutWindow::Instance()->grab().toImage(), dir, "about.png");

    // The whole screen, to see where the windows sit around the main window.
    QEventLoop settle;
    // A short event loop gives the windows half a second to be placed and painted, which a single
    // processEvents call does not wait for.
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    // With no primary screen, no screen picture is written.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        Save(screen->grabWindow(0).toImage(), dir, "screen.png");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication comes first so it can take its own options out of argv, leaving only the folder
    // to count.
    if (argc != 2) {
        std::fprintf(stderr, "usage: lanqing_gallery OUTDIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // Failure here is not checked; each failed write is reported by Save instead.
    QDir().mkpath(dir);
    SaveIcons(dir);
    SaveWindows(dir);
    return 0;
}
