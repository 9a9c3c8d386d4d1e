// The vector pictures beside the finer PNG: the README's example diagram
// written as SVG and as PDF, each beside its 4x PNG export (the record
// replayed four times finer, and the PNG encoded).
#include "goals.h"

#include "batch/batch.h"
#include "batch/replay.h"
#include "editor/editor.h"
#include "history/scaled_export.h"
#include "vector/vector_export.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <cstdlib>
#include <memory>

namespace lanqing::goals {

namespace {

// examples/incline.txt, drawn without its save line.
BatchRunner& Example()
{
    // The runner is built once per process, on the first call, so every row and every iteration
    // share the same drawn example. A missing file or a failing script aborts instead of timing an
    // empty canvas.
    static const std::unique_ptr<BatchRunner> r = [] {
        QFile file(QStringLiteral(LANQING_SOURCE_DIR "/examples/incline.txt"));
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        QString script = QString::fromUtf8(file.readAll());
        // Removes each line beginning "save" together with the newline before it, so drawing the
        // example writes no file; a save on the very first line has no newline before it and would
        // stay.
        script.remove(QRegularExpression(QStringLiteral("\\nsave [^\\n]*")));
        auto runner = std::make_unique<BatchRunner>();
        QString error;
        if (!runner->RunScript(script, QStringLiteral("incline"), &error))
            std::abort();
        return runner;
    }();
    return *r;
}

// The canvas image is taken once, before the loop, so each iteration times only the replay of the
// record into a vector picture and its conversion to bytes. A failed replay, or a picture not
// built from the record (fromRecord false), marks the row as failed instead of timing a partial
// export.
void VectorExport(benchmark::State& st, VectorFormat format)
{
    BatchRunner& r = Example();
    const QImage canvas = r.editor().CanvasImage();
    for (auto _ : st) {
        VectorPicture drawing;
        QString error;
        if (!RenderVector(r.editor().Record(), canvas, &ScriptReplayers(), &drawing, &error) ||
            !drawing.fromRecord)
            st.SkipWithError("the export did not replay the example");
        const QByteArray bytes = VectorFileBytes(drawing, format, false);
        benchmark::DoNotOptimize(bytes.constData());
    }
}

void SvgExport(benchmark::State& st)
{
    VectorExport(st, VectorFormat::Svg);
}

void PdfExport(benchmark::State& st)
{
    VectorExport(st, VectorFormat::Pdf);
}

// Uses the same shared example and canvas as the vector rows, so the two sides differ only in the
// export. Encoding the PNG into an in-memory buffer happens inside the loop, so the timed cost
// covers the whole export and not just the four-times-finer replay.
void PngExport4x(benchmark::State& st)
{
    BatchRunner& r = Example();
    const QImage canvas = r.editor().CanvasImage();
    for (auto _ : st) {
        ScaledPicture out;
        QString error;
        if (!RenderScaled(r.editor().Record(), canvas, 4, &ScriptReplayers(), &out, &error))
            st.SkipWithError("the export did not replay the example");
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        out.picture.save(&buffer, "PNG");
        benchmark::DoNotOptimize(png.constData());
    }
}

const bool kRows[] = {
    AddRow(
        {"SVG export of the example diagram / its 4x PNG export", SvgExport, PngExport4x, 0, 3.0}),
    AddRow(
        {"PDF export of the example diagram / its 4x PNG export", PdfExport, PngExport4x, 0, 3.0}),
};

} // namespace

} // namespace lanqing::goals
