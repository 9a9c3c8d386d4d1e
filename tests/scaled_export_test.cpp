#include "batch/batch.h"
#include "batch/replay.h"
#include "document/files.h"
#include "figures/figure.h"
#include "history/scaled_export.h"
#include "random_session.h"
#include "raster/smooth_pen.h"
#include "test_support.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// The k x k blocks of `fine` averaged: the finer picture seen at 1:1.
QImage Downscaled(const QImage& fine, int k)
{
    QImage out(fine.width() / k, fine.height() / k, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            int sum[3] = {0, 0, 0};
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    const QRgb p = fine.pixel(x * k + i, y * k + j);
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                }
            out.setPixel(x, y, qRgb(sum[0] / (k * k), sum[1] / (k * k), sum[2] / (k * k)));
        }
    return out;
}

struct Difference
{
    double mean = 0;    // mean of the largest channel difference, 0..255
    double strokes = 0; // share of pixels that differ by more than half the range
};

Difference Compare(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int diff = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            d.mean += diff;
            d.strokes += diff > 128;
        }
    const double n = double(a.width()) * a.height();
    d.mean /= n;
    d.strokes /= n;
    return d;
}

bool RunAll(BatchRunner& runner, const QString& script)
{
    QString error;
    const bool ok = runner.RunScript(script, QStringLiteral("test"), &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

// Every figure of every palette in a cell of its own, with hatched fills,
// dashed and wide pens, a flood fill, freehand lines, erasing and text.
QString EveryPaletteDiagram()
{
    QString s = QStringLiteral("canvas 990 520\nfill-style 7\n");
    int cell = 0;
    for (const FigureEntry& f : AllFigures()) {
        if (f.tool == kSelectionTool)
            continue;
        const int x = 10 + (cell % 14) * 70, y = 10 + (cell / 14) * 50;
        if (cell % 7 == 3)
            s += QStringLiteral("line-style %1\n").arg(1 + cell % 6);
        s += QStringLiteral("tool %1\ndrag %2 %3 %4 %5\n")
                 .arg(f.tool)
                 .arg(x)
                 .arg(y)
                 .arg(x + 60)
                 .arg(y + 42);
        ++cell;
    }
    s += QStringLiteral("line-style 4\nfill-style 1\ntool 7\ndrag 20 480 200 510\n"
                        "fill-style 6\ntool 5\npress 100 495\nrelease 100 495\n"
                        "tool 4\npress 300 480\nmove 320 510\nmove 360 485\nrelease 380 505\n"
                        "tool 2\ndrag 60 485 80 505\n"
                        "tool 3\npress 420 480\ntext-entry F=ma α℃\ntext-ok\n"
                        "label 600 480 v(m/s)\n");
    return s;
}

// A save dialog in which the user chose a finer PNG filter.
class FinerDialog : public UserQuestions
{
  public:
    explicit FinerDialog(SaveTarget target) : target_(std::move(target)) {}
    Answer AskSaveChanges(bool) override { return Answer::Cancel; }
    std::optional<QString> AskOpenFileName() override { return std::nullopt; }
    std::optional<QString> AskSaveFileName() override { return target_.path; }
    std::optional<SaveTarget> AskSaveTarget() override { return target_; }
    void ShowError(const QString& message) override { errors << message; }
    void ShowNote(const QString& message) override { notes << message; }
    QStringList errors, notes;

  private:
    SaveTarget target_;
};

} // namespace

// The finer export seen at 1:1 is the canvas: only the anti-aliasing of the
// edges differs. Measured: mean below 2.5, strokes below 0.4 % at 2x to 4x.
TEST(ScaledExport, EveryPaletteLooksLikeTheCanvasOnlyFiner)
{
    BatchRunner runner;
    ASSERT_TRUE(RunAll(runner, EveryPaletteDiagram()));
    const QImage canvas = runner.editor().CanvasImage();
    for (int k : {2, 4}) {
        ScaledPicture out;
        QString error;
        ASSERT_TRUE(
            RenderScaled(runner.editor().Record(), canvas, k, &ScriptReplayers(), &out, &error))
            << error.toStdString();
        ASSERT_EQ(out.picture.size(), canvas.size() * k);
        EXPECT_TRUE(out.notes.isEmpty()) << out.notes.join(' ').toStdString();
        const Difference d = Compare(Downscaled(out.picture, k), canvas);
        EXPECT_LT(d.mean, 4.0) << "k " << k;
        EXPECT_LT(d.strokes, 0.006) << "k " << k;
        std::printf("k %d: mean difference %.3f, strokes %.4f %%\n", k, d.mean, 100 * d.strokes);
    }
}

// A sample of the smooth pen is a square k canvas pixels on a side at k
// times its place: whole coordinates fill exactly the k x k pixels of the
// canvas pixel; a horizontal line between two rows is a band k rows high.
TEST(ScaledExport, SmoothSamplesAreSquaresOfTheCanvasPixel)
{
    for (int k : {2, 3, 4}) {
        Canvas canvas(60, 60);
        canvas.SetScale(k);
        DrawingState state;
        state.PenWidth = 1;
        PlotSmoothPoint(canvas, state, 10, 20);
        DrawSmoothLine(canvas, state, 20, 40.5f, 30, 40.5f);
        const QImage& image = canvas.Image();
        auto grey = [&](int x, int y) { return qRed(image.pixel(x, y)); };
        for (int y = 20 * k - 1; y <= 21 * k; ++y)
            for (int x = 10 * k - 1; x <= 11 * k; ++x) {
                const bool inside = x >= 10 * k && x < 11 * k && y >= 20 * k && y < 21 * k;
                EXPECT_EQ(grey(x, y), inside ? 0 : 255) << "k " << k << " at " << x << "," << y;
            }
        const int top = int(std::ceil(40.5 * k)), bottom = int(std::floor(41.5 * k)) - 1;
        for (int x = 20 * k; x < 31 * k; ++x) {
            EXPECT_EQ(grey(x, top), 0) << "k " << k << " x " << x;
            EXPECT_EQ(grey(x, bottom), 0) << "k " << k << " x " << x;
            EXPECT_EQ(grey(x, top - 2), 255) << "k " << k << " x " << x;
            EXPECT_EQ(grey(x, bottom + 2), 255) << "k " << k << " x " << x;
        }
    }
}

// An export leaves the canvas, the record, the caption and the changed flag
// as they were; its file carries 96 x k dots per inch; k = 1 is the canvas.
TEST(ScaledExport, SavingFinerIsAnExport)
{
    QTemporaryDir dir;
    BatchRunner runner;
    ASSERT_TRUE(RunAll(runner, QStringLiteral("tool 9\ndrag 100 100 150 150\ntool 12\n"
                                              "drag 10 10 200 80\nsave-as\nsave-image\n")));
    Editor& editor = runner.editor();
    const QImage canvas = editor.CanvasImage().copy();
    const QString script = editor.Record().ScriptText();
    const QString caption = editor.ws().caption;
    const bool changed = editor.ws().state.ImageChanged;
    for (int k : {1, 2, 3, 4}) {
        const QString path = dir.filePath(QStringLiteral("x%1.png").arg(k));
        ASSERT_TRUE(RunAll(runner, QStringLiteral("save-scaled %1 %2").arg(k).arg(path)));
        const QImage saved = QImageReader(path).read();
        EXPECT_EQ(saved.size(), canvas.size() * k);
        EXPECT_NEAR(saved.dotsPerMeterX() * 0.0254, 96.0 * k, 0.5);
        EXPECT_NEAR(saved.dotsPerMeterY() * 0.0254, 96.0 * k, 0.5);
        EXPECT_TRUE(k > 1 || SamePixels(saved, canvas));
    }
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), canvas));
    EXPECT_EQ(editor.Record().ScriptText(), script);
    EXPECT_EQ(editor.ws().caption, caption);
    EXPECT_EQ(editor.ws().state.ImageChanged, changed);

    for (const QString& bad :
         {QStringLiteral("save-scaled 0 a.png"), QStringLiteral("save-scaled 9 a.png"),
          QStringLiteral("save-scaled 2")}) {
        QString error;
        EXPECT_FALSE(runner.RunLine(bad, &error)) << bad.toStdString();
    }

    // The finest scale there is, on a canvas small enough for it to be quick.
    BatchRunner small;
    const QString finest = dir.filePath(QStringLiteral("x8.png"));
    ASSERT_TRUE(RunAll(small, QStringLiteral("canvas 60 50\ntool 7\ndrag 5 5 40 30\n"
                                             "save-scaled 8 %1\n")
                                  .arg(finest)));
    EXPECT_EQ(QImageReader(finest).size(), QSize(480, 400));
}

// What has no finer version is enlarged, and the notes say so: opened and
// pasted pictures, moved or turned blocks, and a drawing the record cannot
// give again. The rest stays finer, and the picture is still the canvas.
TEST(ScaledExport, WhatHasNoFinerVersionIsEnlargedWithANote)
{
    struct Case
    {
        const char* name;
        QString script;
        QString note; // a word of the note expected
    };
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(qRgb(200, 30, 30));
    QTemporaryDir dir;
    const QString photoPath = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(photo.save(photoPath));
    const QString circle = QStringLiteral("tool 9\ndrag 100 100 140 140\n");
    const Case cases[] = {
        {"opened picture", QStringLiteral("open %1\n").arg(photoPath) + circle,
         QStringLiteral("图片")},
        {"pasted picture",
         QStringLiteral("clipboard %1\npaste\nblock-press 5 5\nblock-move 60 50\n"
                        "block-release 60 50\ncanvas-focus\n")
                 .arg(photoPath) +
             circle,
         QStringLiteral("图片")},
        {"moved block",
         circle + QStringLiteral("tool 1\ndrag 50 50 150 150\nblock-press 100 100\n"
                                 "block-move 200 90\nblock-release 200 90\ncw30\n"),
         QStringLiteral("图块")},
        // The finer history then holds the finer replay's own block: Undo
        // and Redo are carried over from the 1:1 replay too.
        {"nudged block undone, redone, drawn over and undone",
         circle + QStringLiteral("tool 1\ndrag 50 50 150 150\nkey Right\nkey Down\nundo\n"
                                 "redo\ntool 7\ndrag 20 20 60 60\nundo\nundo\nredo\n"),
         QStringLiteral("图块")},
    };
    for (const Case& c : cases) {
        BatchRunner runner;
        ASSERT_TRUE(RunAll(runner, c.script)) << c.name;
        const QImage canvas = runner.editor().CanvasImage();
        ScaledPicture out;
        QString error;
        ASSERT_TRUE(
            RenderScaled(runner.editor().Record(), canvas, 4, &ScriptReplayers(), &out, &error))
            << c.name;
        EXPECT_TRUE(out.notes.join(' ').contains(c.note)) << c.name;
        EXPECT_FALSE(out.notes.join(' ').contains(QStringLiteral("不完整"))) << c.name;
        const Difference d = Compare(Downscaled(out.picture, 4), canvas);
        EXPECT_LT(d.mean, 4.0) << c.name;
        EXPECT_LT(d.strokes, 0.006) << c.name;
    }
    // A turn the batch language cannot say: the record no longer gives the
    // drawing, and the export is the canvas enlarged.
    BatchRunner runner;
    ASSERT_TRUE(RunAll(runner, circle + QStringLiteral("tool 1\ndrag 50 50 150 150\n")));
    runner.editor().Turn(17);
    const QImage canvas = runner.editor().CanvasImage();
    ScaledPicture out;
    QString error;
    ASSERT_TRUE(
        RenderScaled(runner.editor().Record(), canvas, 3, &ScriptReplayers(), &out, &error));
    EXPECT_TRUE(out.notes.join(' ').contains(QStringLiteral("不完整")));
    EXPECT_LT(Compare(Downscaled(out.picture, 3), canvas).mean, 4.0);
}

// A block nudged by a pixel keeps most of its 1:1 pixels as they were, but
// not what drew them: moved away after, it leaves white at its old place in
// the finer picture too, not the finer strokes of its first place.
TEST(ScaledExport, ABlockNudgedThenMovedAwayLeavesNoTraceOfItsPlace)
{
    BatchRunner runner;
    ASSERT_TRUE(RunAll(runner, QStringLiteral("canvas 300 200\ntool 9\ndrag 55 55 85 55\n"
                                              "tool 1\ndrag 10 10 100 100\nkey Right\n"
                                              "key Down\nblock-press 50 50\nblock-move 230 130\n"
                                              "block-release 230 130\ncanvas-focus\n")));
    const QImage canvas = runner.editor().CanvasImage();
    const QRect oldPlace(10, 10, 91, 91);
    for (int y = oldPlace.top(); y <= oldPlace.bottom(); ++y)
        for (int x = oldPlace.left(); x <= oldPlace.right(); ++x)
            ASSERT_EQ(canvas.pixel(x, y) | 0xFF000000u, 0xFFFFFFFFu) << "the 1:1 place is white";
    ScaledPicture out;
    QString error;
    ASSERT_TRUE(
        RenderScaled(runner.editor().Record(), canvas, 4, &ScriptReplayers(), &out, &error));
    int inked = 0;
    for (int y = oldPlace.top() * 4; y < (oldPlace.bottom() + 1) * 4; ++y)
        for (int x = oldPlace.left() * 4; x < (oldPlace.right() + 1) * 4; ++x)
            inked += (out.picture.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu;
    EXPECT_EQ(inked, 0) << "finer pixels left at the block's first place";
    EXPECT_LT(Compare(Downscaled(out.picture, 4), canvas).mean, 4.0);
}

// Random sessions of everything the window allows: the export never fails
// and always shows the canvas.
TEST(ScaledExport, RandomSessionsExportTheCanvas)
{
    for (unsigned seed : {11u, 12u, 13u}) {
        BatchRunner runner;
        RandomSession(runner, seed).Run(250);
        const QImage canvas = runner.editor().CanvasImage();
        ScaledPicture out;
        QString error;
        ASSERT_TRUE(
            RenderScaled(runner.editor().Record(), canvas, 2, &ScriptReplayers(), &out, &error))
            << "seed " << seed << " " << error.toStdString();
        ASSERT_EQ(out.picture.size(), canvas.size() * 2) << "seed " << seed;
        EXPECT_FALSE(out.notes.join(QChar(32)).contains(QStringLiteral("不完整")))
            << "seed " << seed << ": the record did not give the canvas";
        // Small canvases full of random strokes: the edges of the strokes
        // weigh more than in a diagram (measured: mean up to 8).
        const Difference d = Compare(Downscaled(out.picture, 2), canvas);
        EXPECT_LT(d.mean, 12.0) << "seed " << seed;
        EXPECT_LT(d.strokes, 0.01) << "seed " << seed;
    }
}

// The save dialog's filters: each PNG filter gives a PNG of its scale, and
// a bare name gets the suffix of the filter chosen.
TEST(ScaledExport, SaveDialogFiltersChooseTheScale)
{
    const QStringList filters = DialogFilters(kSaveDialogFilters);
    ASSERT_EQ(
        filters,
        QStringList({QStringLiteral("位图文件 (*.bmp)"), QStringLiteral("PNG图像 (*.png)"),
                     QStringLiteral("PNG图像，2倍 (*.png)"), QStringLiteral("PNG图像，3倍 (*.png)"),
                     QStringLiteral("PNG图像，4倍（打印）(*.png)"),
                     QStringLiteral("SVG矢量图 (*.svg)"), QStringLiteral("PDF文档 (*.pdf)"),
                     QStringLiteral("岚青图稿 (*.lqs)")}));
    const int scales[] = {0, 1, 2, 3, 4}; // 0: bitmap
    for (int i = 0; i < 5; ++i) {
        const SaveTarget t = SaveTargetFor(QStringLiteral("/tmp/figure"), filters[i]);
        EXPECT_EQ(t.format, scales[i] ? PictureFormat::Png : PictureFormat::Bmp) << i;
        EXPECT_EQ(t.scale, std::max(scales[i], 1)) << i;
        EXPECT_EQ(t.path, scales[i] ? QStringLiteral("/tmp/figure.png")
                                    : QStringLiteral("/tmp/figure.bmp"));
    }
}

// The user stops a finer export at its progress dialog: no file is written,
// not even a temporary one, and no error is shown.
TEST(ScaledExport, ACancelledExportWritesNothing)
{
    struct Stopping : Progress
    {
        int steps = 0;
        bool Step(qint64, qint64) override { return ++steps < 3; }
    };
    struct StoppingDialog : FinerDialog
    {
        using FinerDialog::FinerDialog;
        std::unique_ptr<Progress> StartProgress(const QString&) override
        {
            return std::make_unique<Stopping>();
        }
    };
    QTemporaryDir dir;
    BatchRunner runner;
    ASSERT_TRUE(RunAll(runner, EveryPaletteDiagram()));
    StoppingDialog dialog(
        SaveTarget{dir.filePath(QStringLiteral("x2.png")), PictureFormat::Png, 2});
    runner.editor().SetQuestions(&dialog);
    EXPECT_FALSE(runner.editor().SaveImageAs());
    EXPECT_TRUE(QDir(dir.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_TRUE(dialog.errors.isEmpty()) << dialog.errors.join(' ').toStdString();
}
