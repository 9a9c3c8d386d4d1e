// Paths of the editor: the worst previews, drags far beyond the canvas, the
// turn of a selected block, block moves and the bitmap files.
#include "goals.h"

#include "document/files.h"
#include "editor/editor.h"
#include "selection/rotation.h"

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

namespace lanqing::goals {

namespace {

constexpr double kPreviewGoal = 0.008 / kFrameSeconds; // every preview under 8 ms

// One pointer move of a drag with the 4-pixel pen: put back what the previous
// preview wrote, draw the figure again. The moves alternate between two ends.
struct Drag
{
    int tool;
    const char* picker;
    float x0, y0, x1, y1, x2, y2;
};

void Preview(benchmark::State& st, Drag d)
{
    Editor editor;
    editor.ChooseLineStyle(6);
    editor.ChooseTool(d.tool);
    if (d.picker)
        editor.TypePicker(PickerBox::SP, QString::fromLatin1(d.picker));
    editor.Press(MouseButton::Left, d.x0, d.y0);
    bool flip = false;
    for (auto _ : st) {
        flip = !flip;
        editor.Move(flip ? d.x1 : d.x2, flip ? d.y1 : d.y2);
    }
    editor.Release(MouseButton::Left, d.x2, d.y2);
}

Row PreviewRow(const char* label, Drag d)
{
    return {label, [d](benchmark::State& st) { Preview(st, d); }, {}, kFrameSeconds, kPreviewGoal};
}

// Something to turn and move: the canvas covered with lines and boxes.
void Scribble(Canvas& canvas)
{
    for (int i = 0; i < canvas.Width(); i += 37)
        canvas.Line({float(i), 0}, {float(canvas.Width() - i), float(canvas.Height() - 1)});
    for (int i = 10; i < canvas.Height(); i += 53)
        canvas.Box({float(i), float(i)}, {float(2 * i + 40), float(i + 30)});
}

// An 800 x 600 block selected on a 1200 x 1000 canvas.
struct Selected
{
    Editor editor;
    Selected()
    {
        editor.ResizeCanvas(1200, 1000);
        Scribble(editor.ws().canvas);
        editor.ChooseTool(1);
        editor.Drag({100, 100}, {900, 700});
    }
    const QImage& Block() const { return editor.ws().selection.IMG_Slt; }
};

void RenderTurn(benchmark::State& st)
{
    Selected s;
    s.editor.ws().state.RotationAngle = 30;
    for (auto _ : st)
        RenderRotation(s.editor.ws());
    st.SetLabel(std::to_string(s.Block().width()) + "x" + std::to_string(s.Block().height()));
}

void TurnCommand(benchmark::State& st)
{
    Selected s;
    for (auto _ : st)
        s.editor.Turn(30);
}

void QtTurn(benchmark::State& st)
{
    Selected s;
    const QImage block = s.Block();
    for (auto _ : st) {
        QImage turned = block.transformed(QTransform().rotate(30), Qt::FastTransformation);
        benchmark::DoNotOptimize(turned.constBits());
    }
}

void BlockMove(benchmark::State& st)
{
    Selected s;
    s.editor.BlockPress(MouseButton::Left, 400, 300);
    bool flip = false;
    for (auto _ : st) {
        flip = !flip;
        s.editor.BlockMove(flip ? 401 : 403, flip ? 301 : 300);
    }
    s.editor.BlockRelease(MouseButton::Left, 403, 300);
}

// The same work with the painter: the canvas put back from its backup, the
// block combined into it by AND at the new place.
void PainterBlockMove(benchmark::State& st)
{
    Selected s;
    const QImage backup = s.editor.CanvasImage().copy();
    const QImage block = s.editor.ws().selection.IMG_Select;
    QImage canvas = backup.copy();
    bool flip = false;
    for (auto _ : st) {
        flip = !flip;
        QPainter p(&canvas);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, backup);
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(flip ? 101 : 103, flip ? 101 : 100, block);
    }
}

// One pointer move of an 800 x 600 block dragged on a 3840 x 2160 canvas,
// beside a copy of the whole canvas: a move must cost less than restoring
// everything.
void LargeBlockMove(benchmark::State& st)
{
    Editor editor;
    editor.ResizeCanvas(3840, 2160);
    Scribble(editor.ws().canvas);
    editor.ChooseTool(1);
    editor.Drag({1000, 700}, {1800, 1300});
    editor.BlockPress(MouseButton::Left, 1400, 1000);
    editor.BlockMove(1402, 1001);
    bool flip = false;
    for (auto _ : st) {
        flip = !flip;
        editor.BlockMove(flip ? 1401 : 1403, flip ? 1001 : 1000);
    }
    editor.BlockRelease(MouseButton::Left, 1403, 1000);
}

void WholeCanvasCopy(benchmark::State& st)
{
    Canvas canvas(3840, 2160);
    Scribble(canvas);
    const QImage backup = canvas.Image().copy();
    for (auto _ : st) {
        canvas.RestoreRegion(backup, canvas.Image().rect());
        benchmark::ClobberMemory();
    }
}

// A 1920 x 1080 drawing, in the editor and as a picture, with a file of it.
struct Files
{
    QTemporaryDir dir;
    Editor editor;
    QImage picture;
    QString path = dir.filePath(QStringLiteral("picture.bmp"));
    QString other = dir.filePath(QStringLiteral("other.bmp"));
    Files()
    {
        editor.ResizeCanvas(1920, 1080);
        Scribble(editor.ws().canvas);
        picture = editor.CanvasImage().copy();
        picture.save(path, "BMP");
    }
};

void SaveCommand(benchmark::State& st)
{
    Files f;
    for (auto _ : st)
        f.editor.SaveFile(f.other);
}

void SaveBitmap(benchmark::State& st)
{
    Files f;
    for (auto _ : st)
        SavePicture(f.picture, f.other, PictureFormat::Bmp, nullptr);
}

void QtSave(benchmark::State& st)
{
    Files f;
    for (auto _ : st)
        f.picture.save(f.other, "BMP");
}

void OpenCommand(benchmark::State& st)
{
    Files f;
    for (auto _ : st)
        f.editor.OpenFile(f.path);
}

void LoadBitmap(benchmark::State& st)
{
    Files f;
    for (auto _ : st) {
        QImage read = LoadPicture(f.path, nullptr);
        benchmark::DoNotOptimize(read.constBits());
    }
}

void QtRead(benchmark::State& st)
{
    Files f;
    for (auto _ : st) {
        QImageReader reader(f.path);
        QImage read = reader.read();
        benchmark::DoNotOptimize(read.constBits());
    }
}

const bool kRows[] = {
    AddRow({"30 deg turn of 800x600, RenderRotation / QImage::transformed", RenderTurn, QtTurn, 0,
            1.5}),
    AddRow({"30 deg turn of 800x600, turn command / QImage::transformed", TurnCommand, QtTurn, 0,
            2.0}),
    AddRow({"BMP save 1920x1080, save command / QImage::save", SaveCommand, QtSave, 0, 1.1}),
    AddRow({"BMP save 1920x1080, SavePictureBmp / QImage::save", SaveBitmap, QtSave, 0, 1.1}),
    AddRow({"BMP open 1920x1080, open command / QImageReader", OpenCommand, QtRead, 0, 1.1}),
    AddRow({"BMP open 1920x1080, LoadPicture / QImageReader", LoadBitmap, QtRead, 0, 1.1}),
    AddRow({"block move 800x600, one pointer move / painter (no goal)", BlockMove, PainterBlockMove,
            0, 0}),
    AddRow({"block move 800x600 on 3840x2160, one pointer move / whole-canvas copy", LargeBlockMove,
            WholeCanvasCopy, 0, 0.5}),
    AddRow(PreviewRow("preview: tool 32, count 1e308 / 60 Hz frame",
                      {32, "1e308", 1, 1, 599, 219, 599, 218})),
    AddRow(PreviewRow("preview: tool 42, pulleys 1e308 / 60 Hz frame",
                      {42, "1e308", 20, 200, 580, 20, 580, 21})),
    AddRow(PreviewRow("preview: tool 38, count 597 / 60 Hz frame",
                      {38, "597", 1, 1, 599, 219, 599, 218})),
    AddRow(PreviewRow("far drag: tool 9, -1e9 110 to 1e9 110 / 60 Hz frame",
                      {9, nullptr, -1e9f, 110, 1e9f, 110, 0.99e9f, 110})),
    AddRow(PreviewRow("far drag: tool 41, 10 10 to 1e9 1e9 / 60 Hz frame",
                      {41, nullptr, 10, 10, 1e9f, 1e9f, 0.99e9f, 1e9f})),
    AddRow(PreviewRow("far drag: tool 10, -1e6 110 to 300 110 / 60 Hz frame",
                      {10, nullptr, -1e6f, 110, 300, 110, 301, 110})),
    AddRow(PreviewRow("far drag: tool 32, -1e6 110 to 300 110 / 60 Hz frame",
                      {32, "1e308", -1e6f, 110, 300, 110, 301, 110})),
    AddRow(PreviewRow("far drag: tool 33, -1e6 110 to 300 110 / 60 Hz frame",
                      {33, "10", -1e6f, 110, 300, 110, 301, 110})),
};

} // namespace

} // namespace lanqing::goals
