// Cost of opening files made to exhaust the program: metafiles that create
// objects without end, draw huge shapes or wide arcs over and over, or embed
// bitmaps that declare huge pictures, and a JPEG whose decoder would need far
// more memory than its picture. Each is refused or drawn within a bounded
// amount of work.
#include "document/files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>

using namespace lanqing;

namespace {

void Words(QByteArray& out, std::initializer_list<int> words)
{
    for (int w : words) {
        out.append(char(w & 0xFF));
        out.append(char((w >> 8) & 0xFF));
    }
}

// A placeable metafile of side x side pixels whose records are `body`
// repeated `times` times after `head`.
QByteArray Metafile(int side, const QByteArray& head, const QByteArray& body, int times)
{
    QByteArray records = head;
    for (int i = 0; i < times; ++i)
        records += body;
    Words(records, {3, 0, 0});
    QByteArray file;
    Words(file, {0xCDD7, 0x9AC6, 0, 0, 0, side, side, 96, 0, 0});
    int sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= uchar(file[i]) | uchar(file[i + 1]) << 8;
    Words(file, {sum});
    const qsizetype words = 9 + records.size() / 2;
    Words(file, {1, 9, 0x0300, int(words & 0xFFFF), int(words >> 16), 0xFFFF, 64, 0, 0});
    return file + records;
}

QByteArray Record(int function, std::initializer_list<int> words)
{
    QByteArray r;
    const int size = 3 + int(words.size());
    Words(r, {size, 0, function});
    Words(r, words);
    return r;
}

QByteArray ManyObjects()
{
    return Metafile(100, {}, Record(0x02FC, {0, 0xFF, 0, 0}), 300000);
}

QByteArray HugeEllipses()
{
    const QByteArray head =
        Record(0x020C, {1, 1}) + Record(0x02FC, {0, 0xFF, 0, 0}) + Record(0x012D, {0});
    return Metafile(1000, head, Record(0x0418, {32767, 32767, -32767, -32767}), 20000);
}

QByteArray WideArcs()
{
    const QByteArray head = Record(0x02FA, {0, 32767, 0, 0xFF, 0}) + Record(0x012D, {0});
    return Metafile(1000, head, Record(0x0817, {0, 0, 100, 100, 900, 900, 100, 100}), 5000);
}

// Bitmaps of 16384 x 4096 pixels in run-length code that ends at once.
QByteArray HugeBitmaps()
{
    QByteArray params;
    Words(params, {0x0020, 0x00CC, 0, 4096, 16384, 0, 0, 1000, 1000, 0, 0});
    Words(params, {40, 0, 16384, 0, 4096, 0, 1, 8, 1, 0, 4, 0, 0, 0, 0, 0, 2, 0, 0, 0});
    params.append(QByteArray("\x00\x00\xFF\x00\xFF\xFF\xFF\x00\x00\x01", 10));
    QByteArray record;
    Words(record, {int(3 + params.size() / 2), 0, 0x0F43});
    return Metafile(1000, {}, record + params, 200);
}

QByteArray ProgressiveJpegClaiming(int width, int height)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(picture);
    const qsizetype frame = data.indexOf(QByteArrayView("\xFF\xC2", 2));
    data[frame + 5] = char(height >> 8);
    data[frame + 6] = char(height & 0xFF);
    data[frame + 7] = char(width >> 8);
    data[frame + 8] = char(width & 0xFF);
    return data;
}

void OpenFile(benchmark::State& st, const std::function<QByteArray()>& make)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(make());
    file.close();
    for (auto _ : st) {
        QString error;
        benchmark::DoNotOptimize(LoadPicture(path, &error));
    }
}

void Register(const char* name, QByteArray (*make)())
{
    benchmark::RegisterBenchmark((std::string("OpenHostileFile/") + name).c_str(), OpenFile, make)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

const int kRegistered = [] {
    Register("300000 object records", ManyObjects);
    Register("20000 huge ellipses", HugeEllipses);
    Register("5000 arcs with the widest pen", WideArcs);
    Register("200 bitmaps of 64 Mi pixels", HugeBitmaps);
    Register("progressive JPEG of 16384 x 8192",
             [] { return ProgressiveJpegClaiming(16384, 8192); });
    return 0;
}();

} // namespace
