/*
 * Checks the program's SVG and PDF export against its own canvas by having rsvg-convert and
 * pdftoppm draw the files and comparing ink both ways through InkFoundNear, which counts the share
 * of one image's inked pixels that have ink of the other within one pixel. The files come either
 * from scripts/gallery.sh run in a shell or from BatchRunner running a command script. The file
 * bytes are also checked: no embedded bitmap, labels readable as text through pdftotext, and a
 * size bound against a 4x PNG. The two tests that need the rasterizers are skipped when they are
 * missing, while the freehand test skips only its ink comparison.
 */
#include "app/command_line.h"
#include "app/printing.h"
#include "batch/batch.h"
#include "vector_support.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// All three programs are needed: two to show the files and pdftotext to read the labels back out
// of the PDF.
bool HaveRasterizers()
{
    return HaveProgram("rsvg-convert") && HaveProgram("pdftoppm") && HaveProgram("pdftotext");
}

// Both directions of InkFoundNear between a canvas and a shown file, each a share from 0 to 1 that
// is 1 when the image it starts from has no ink.
struct Agreement
{
    double canvasInked, fileInked; // each one's ink found near the other's
};

Agreement Compare(const QImage& canvas, const QImage& shown)
{
    return {InkFoundNear(canvas, shown), InkFoundNear(shown, canvas)};
}

void ExpectSameInk(const QImage& canvas, const QImage& shown, const std::string& what)
{
    // A null image means the rasterizer failed, and a size mismatch would compare unaligned
    // pixels, so either one stops this helper before any share is computed.
    ASSERT_FALSE(shown.isNull()) << what;
    ASSERT_EQ(shown.size(), canvas.size()) << what;
    const Agreement a = Compare(canvas, shown);
    // Both directions are needed: canvas-to-file alone would pass a file with extra strokes, and
    // file-to-canvas alone would pass one that drops strokes. With 1000 inked canvas pixels, at
    // least 970 must find file ink within a pixel.
    EXPECT_GE(a.canvasInked, 0.97) << what << ": canvas ink the file lacks";
    EXPECT_GE(a.fileInked, 0.97) << what << ": file ink the canvas lacks";
    std::printf("%s: %.2f %% of the canvas's ink found, %.2f %% of the file's\n", what.c_str(),
                100 * a.canvasInked, 100 * a.fileInked);
}

// The words of a file of text.
QString PdfText(const QString& pdf)
{
    // '-' as the output file sends the text to standard output, which RunProgram returns; a failed
    // run gives a null array and so an empty string.
    return QString::fromUtf8(RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
}

// examples/incline.txt without its save line, then `extra`.
QString InclineScript(const QString& extra)
{
    QFile file(QStringLiteral(LANQING_SOURCE_DIR "/examples/incline.txt"));
    // A missing file only fails the expectation, and the script then comes back as just `extra`.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString script = QString::fromUtf8(file.readAll());
    // Removes each line that starts with 'save ' together with the newline before it, so the
    // example writes no picture of its own; save-vector lines survive because a space must follow
    // 'save'.
    script.remove(QRegularExpression(QStringLiteral("\\nsave [^\\n]*")));
    return script + u'\n' + extra;
}

} // namespace

// Every figure of the tool table, in the gallery's sheets (one per palette),
// written as SVG and PDF and shown at 1x by rsvg-convert and pdftoppm: ink
// where the canvas has ink, within a pixel, for at least 97 % of the inked
// pixels each way; no bitmap in either file; the labels are text.
TEST(VectorFiles, EveryFigureInksWhereTheCanvasDoes)
{
    if (!HaveRasterizers())
        GTEST_SKIP() << "rsvg-convert, pdftoppm or pdftotext is not installed";
    QTemporaryDir out;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The script gets the binary and the PDF request through its environment; the loop below
    // expects paletteN_gallery.png, .svg and .pdf in `out` for each palette N.
    env.insert(QStringLiteral("LANQING"), QStringLiteral(LANQING_BINARY));
    env.insert(QStringLiteral("GALLERY_PDF"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    // Merged so that the failure message below also carries the script's error output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("sh"),
            {QStringLiteral(LANQING_SOURCE_DIR "/scripts/gallery.sh"), out.path()});
    ASSERT_TRUE(p.waitForFinished(300000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();

    // Tool numbers go fifty to a sheet: tool 73 gives (73 - 1) / 50 = 1, palette 1, and tool 50
    // gives palette 0. Only the number text, the first tab-separated field, is kept, because that
    // is the word the label must show.
    QStringList tools[4];
    for (const QString& line : ToolListText().split(u'\n', Qt::SkipEmptyParts)) {
        const int tool = line.section(u'\t', 0, 0).toInt();
        tools[(tool - 1) / 50] << line.section(u'\t', 0, 0);
    }
    for (int palette = 0; palette < 4; ++palette) {
        const QString stem = out.filePath(QStringLiteral("palette%1_gallery").arg(palette));
        // The gallery's PNG is the canvas picture and sets the size both rasterizers are asked
        // for.
        const QImage canvas(stem + QStringLiteral(".png"));
        ASSERT_FALSE(canvas.isNull()) << palette;
        const std::string name = "palette " + std::to_string(palette);
        ExpectSameInk(canvas, RasterizedSvg(stem + ".svg", canvas.size(), stem + "_svg.png"),
                      name + " SVG");
        ExpectSameInk(canvas, RasterizedPdf(stem + ".pdf", stem + "_pdf", canvas.size()),
                      name + " PDF");
        // '<image' in the SVG or an image object in the PDF would mean a bitmap was embedded
        // instead of paths.
        const QByteArray svg = FileBytes(stem + ".svg"), pdf = FileBytes(stem + ".pdf");
        EXPECT_FALSE(svg.contains("<image")) << name;
        EXPECT_FALSE(PdfHasBitmap(pdf)) << name;
        std::printf("%s: PNG %lld bytes, SVG %lld, PDF %lld\n", name.c_str(),
                    QFileInfo(stem + ".png").size(), qint64(svg.size()), qint64(pdf.size()));
        // Splitting on runs of whitespace gives whole words, so tool 1 is not found inside 12.
        const QStringList words = PdfText(stem + ".pdf").split(QRegularExpression("\\s+"));
        for (const QString& tool : tools[palette])
            EXPECT_TRUE(words.contains(tool)) << name << ": label of tool " << tool.toStdString();
    }
}

// The README's example diagram as SVG and PDF: ink where the canvas has it,
// no bitmap, the labels as text, an SVG xmllint finds nothing wrong with.
// Printed to a PDF file through the printer, it shows the same ink.
TEST(VectorFiles, TheExampleDiagramAsSvgPdfAndPrint)
{
    if (!HaveRasterizers())
        GTEST_SKIP() << "rsvg-convert, pdftoppm or pdftotext is not installed";
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("a.svg")), pdf = dir.filePath("a.pdf");
    BatchRunner runner;
    QString error;
    // The incline drawing is written twice, and the two save-vector lines differ only in the file
    // name's suffix.
    ASSERT_TRUE(runner.RunScript(
        InclineScript(QStringLiteral("save-vector %1\nsave-vector %2\n").arg(svg, pdf)),
        QStringLiteral("incline"), &error))
        << error.toStdString();
    const QImage canvas = runner.editor().CanvasImage();
    ExpectSameInk(canvas, RasterizedSvg(svg, canvas.size(), dir.filePath("svg.png")),
                  "incline SVG");
    const QImage shownPdf = RasterizedPdf(pdf, dir.filePath(QStringLiteral("pdf")), canvas.size());
    ExpectSameInk(canvas, shownPdf, "incline PDF");
    EXPECT_FALSE(FileBytes(svg).contains("<image"));
    EXPECT_FALSE(PdfHasBitmap(FileBytes(pdf)));
    for (const char* label : {"G", "N", "f", "θ", "v", "O"})
        EXPECT_TRUE(PdfText(pdf).contains(QString::fromUtf8(label))) << label;
    // xmllint is optional; with --noout a well-formed file prints nothing and exits with 0.
    if (HaveProgram("xmllint")) {
        QProcess lint;
        lint.setProcessChannelMode(QProcess::MergedChannels);
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), svg});
        ASSERT_TRUE(lint.waitForFinished(60000));
        EXPECT_EQ(lint.exitCode(), 0);
        EXPECT_TRUE(lint.readAll().isEmpty());
    }

    VectorPicture drawing;
    ASSERT_TRUE(runner.editor().VectorDrawing(&drawing, &error));
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPageSize(QPageSize(QPageSize::A4));
        OrientFor(printer, drawing);
        PrintPicture(printer, drawing);
    }
    // Without a size the whole A4 page is shown at 96 dpi, which is larger than the canvas.
    const QImage page = RasterizedPdf(printed, dir.filePath(QStringLiteral("printed")));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()) << "a wide drawing prints on a landscape page";
    // The canvas-sized rectangle at the page's centre: for a 1123-by-794 page and a 600-by-220
    // canvas, the top-left corner is ((1123 - 600) / 2, (794 - 220) / 2) = (261, 287).
    const QRect middle(
        QPoint((page.width() - canvas.width()) / 2, (page.height() - canvas.height()) / 2),
        canvas.size());
    // Compared with the PDF export as shown, so the print must put the same ink centred at the
    // same 96-dpi scale.
    ExpectSameInk(shownPdf, page.copy(middle), "printed page");
    EXPECT_FALSE(PdfHasBitmap(FileBytes(printed)));
}

// A long freehand session, a hundred thousand pointer moves in a hundred
// strokes: each stroke is one path, so the SVG and PDF files stay within ten
// times the size of the 4x PNG export.
TEST(VectorFiles, ALongFreehandSessionStaysSmall)
{
    QString script = QStringLiteral("tool 4\n");
    unsigned seed = 7;
    // A linear congruential generator with a fixed seed, so every run draws the same strokes;
    // next(n) takes the state's bits from 16 up and returns 0 to n - 1, so next(7) - 3 is a step
    // from -3 to 3.
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    };
    for (int stroke = 0; stroke < 100; ++stroke) {
        // Start points keep 20 pixels from the left and top edges: x in 20..579, y in 20..199.
        int x = 20 + next(560), y = 20 + next(180);
        script += QStringLiteral("press %1 %2\n").arg(x).arg(y);
        for (int move = 0; move < 1000; ++move) {
            // Each point stays within 600 by 220; a 1000-move stroke wanders at most 3000 pixels
            // but is held at the edges.
            x = std::clamp(x + next(7) - 3, 0, 599);
            y = std::clamp(y + next(7) - 3, 0, 219);
            script += QStringLiteral("move %1 %2\n").arg(x).arg(y);
        }
        script += QStringLiteral("release %1 %2\n").arg(x).arg(y);
    }
    QTemporaryDir dir;
    const QString svg = dir.filePath("a.svg"), pdf = dir.filePath("a.pdf"),
                  png = dir.filePath("a.png"), png4 = dir.filePath("a4.png");
    BatchRunner runner;
    QString error;
    // One drawing, four files: SVG, PDF, a plain PNG, and a PNG at four times the size, which
    // serves as the yardstick.
    ASSERT_TRUE(runner.RunScript(script + QStringLiteral("save-vector %1\nsave-vector %2\nsave %3\n"
                                                         "save-scaled 4 %4\n")
                                              .arg(svg, pdf, png, png4),
                                 QStringLiteral("freehand"), &error))
        << error.toStdString();
    const qint64 sizes[] = {QFileInfo(svg).size(), QFileInfo(pdf).size(), QFileInfo(png).size(),
                            QFileInfo(png4).size()};
    std::printf("freehand, 1e5 moves: SVG %lld bytes, PDF %lld, PNG %lld, 4x PNG %lld\n", sizes[0],
                sizes[1], sizes[2], sizes[3]);
    EXPECT_LE(sizes[0], 10 * sizes[3]);
    EXPECT_LE(sizes[1], 10 * sizes[3]);
    // The size checks above need no rasterizer; only this comparison waits for rsvg-convert.
    if (HaveProgram("rsvg-convert")) {
        const QImage canvas = runner.editor().CanvasImage();
        ExpectSameInk(canvas, RasterizedSvg(svg, canvas.size(), dir.filePath("svg.png")),
                      "freehand SVG");
    }
}
