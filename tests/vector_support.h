#pragma once

// Looking at vector pictures the way a reader's program shows them: the
// SVG and PDF files rasterized by rsvg-convert and pdftoppm, and their ink
// compared with the canvas's.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace lanqing::test {

inline bool HaveProgram(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// Runs a program to its end; its standard output, or a null array when it failed.
inline QByteArray RunProgram(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    const QByteArray out = p.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether a PDF file holds a bitmap (an image object).
inline bool PdfHasBitmap(const QByteArray& pdf)
{
    return pdf.contains("/Subtype /Image");
}

// The SVG file as rsvg-convert shows it at 96 dots per inch, `size` pixels.
inline QImage RasterizedSvg(const QString& svg, QSize size, const QString& png)
{
    if (RunProgram(QStringLiteral("rsvg-convert"),
                   {QStringLiteral("-w"), QString::number(size.width()), QStringLiteral("-h"),
                    QString::number(size.height()), QStringLiteral("-o"), png, svg})
            .isNull())
        return QImage();
    return QImage(png);
}

// The PDF file's first page as pdftoppm shows it at 96 dots per inch; with
// `size`, its top-left part of that size. (A PDF page measures whole points,
// so a canvas of a width or height that is no multiple of 4 pixels gets up
// to a pixel of page beyond it.)
inline QImage RasterizedPdf(const QString& pdf, const QString& stem, QSize size = QSize())
{
    QStringList arguments{QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                          QStringLiteral("-singlefile")};
    if (size.isValid())
        arguments << QStringLiteral("-W") << QString::number(size.width()) << QStringLiteral("-H")
                  << QString::number(size.height());
    if (RunProgram(QStringLiteral("pdftoppm"), arguments << pdf << stem).isNull())
        return QImage();
    return QImage(stem + QStringLiteral(".png"));
}

// A pixel with ink: darker than light grey, over white where transparent.
inline bool Inked(QRgb p)
{
    const int a = qAlpha(p);
    auto over = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
    return over(qRed(p)) * 299 + over(qGreen(p)) * 587 + over(qBlue(p)) * 114 < 192 * 1000;
}

// The share of `a`'s inked pixels that have ink of `b` within one pixel
// (1 when `a` has none).
inline double InkFoundNear(const QImage& a, const QImage& b)
{
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32);
    long inked = 0, found = 0;
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x) {
            if (!Inked(pa.pixel(x, y)))
                continue;
            ++inked;
            bool near = false;
            for (int j = std::max(0, y - 1); j <= std::min(pb.height() - 1, y + 1) && !near; ++j)
                for (int i = std::max(0, x - 1); i <= std::min(pb.width() - 1, x + 1) && !near; ++i)
                    near = Inked(pb.pixel(i, j));
            found += near;
        }
    return inked == 0 ? 1.0 : double(found) / double(inked);
}

} // namespace lanqing::test
