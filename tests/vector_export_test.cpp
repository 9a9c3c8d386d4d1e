#include "batch/batch.h"
#include "batch/replay.h"
#include "document/files.h"
#include "test_support.h"
#include "vector/vector_export.h"
#include "vector/vector_recorder.h"
#include "vector_support.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace lanqing;
using namespace lanqing::test;

namespace {

bool RunAll(BatchRunner& runner, const QString& script)
{
    QString error;
    const bool ok = runner.RunScript(script, QStringLiteral("test"), &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

VectorPicture DrawingOf(BatchRunner& runner)
{
    VectorPicture picture;
    QString error;
    EXPECT_TRUE(runner.editor().VectorDrawing(&picture, &error)) << error.toStdString();
    return picture;
}

int CountKind(const VectorPicture& picture, CanvasOp::Kind kind)
{
    return int(std::count_if(picture.items.begin(), picture.items.end(), [&](const VectorItem& i) {
        return !i.IsBitmap() && i.op.kind == kind;
    }));
}

int CountBitmaps(const VectorPicture& picture)
{
    return int(std::count_if(picture.items.begin(), picture.items.end(),
                             [](const VectorItem& i) { return i.IsBitmap(); }));
}

bool HasText(const VectorPicture& picture, const QString& text)
{
    return std::any_of(picture.items.begin(), picture.items.end(), [&](const VectorItem& i) {
        return !i.IsBitmap() && i.op.kind == CanvasOp::Kind::Text && i.op.text == text;
    });
}

} // namespace

// What a write took back (a preview put back, a step undone, the text
// window's earlier previews) is no part of the drawing; a step redone is
// again. The drawing drawn again is always the canvas.
TEST(VectorRecorder, KeepsOnlyWhatTheCanvasShows)
{
    struct Case
    {
        const char* name;
        const char* script;
        CanvasOp::Kind kind;
        int count;
    };
    const Case cases[] = {
        {"a drag's earlier previews",
         "tool 10\npress 100 100\nmove 120 100\nmove 140 130\n"
         "move 130 120\nrelease 130 120\n",
         CanvasOp::Kind::SmoothArc, 1},
        {"a step undone", "tool 7\ndrag 10 10 80 60\ntool 10\ndrag 200 100 230 130\nundo\n",
         CanvasOp::Kind::SmoothArc, 0},
        {"a step undone and redone", "tool 10\ndrag 200 100 230 130\nundo\nredo\n",
         CanvasOp::Kind::SmoothArc, 1},
        {"undone, then another drawn",
         "tool 10\ndrag 200 100 230 130\nundo\ntool 7\n"
         "drag 10 10 80 60\n",
         CanvasOp::Kind::SmoothArc, 0},
        {"a text typed letter by letter",
         "tool 3\npress 50 50\ntext-entry F\ntext-entry F=\n"
         "text-entry F=ma\ntext-ok\n",
         CanvasOp::Kind::Text, 1},
        {"a text cancelled", "tool 3\npress 50 50\ntext-entry F=ma\ntext-cancel\n",
         CanvasOp::Kind::Text, 0},
        {"a freehand stroke", "tool 4\npress 10 10\nmove 20 15\nmove 30 12\nrelease 30 12\n",
         CanvasOp::Kind::SmoothLine, 2},
    };
    for (const Case& c : cases) {
        BatchRunner runner;
        ASSERT_TRUE(RunAll(runner, QString::fromUtf8(c.script))) << c.name;
        const VectorPicture picture = DrawingOf(runner);
        EXPECT_TRUE(picture.fromRecord) << c.name;
        EXPECT_EQ(CountKind(picture, c.kind), c.count) << c.name;
        EXPECT_EQ(CountBitmaps(picture), 0) << c.name;
        EXPECT_TRUE(SamePixels(VectorRecorder::Draw(picture), runner.editor().CanvasImage()))
            << c.name;
    }
    BatchRunner typed;
    ASSERT_TRUE(RunAll(typed, QStringLiteral("tool 3\npress 50 50\ntext-entry F\n"
                                             "text-entry F=ma\ntext-ok\n")));
    EXPECT_TRUE(HasText(DrawingOf(typed), QStringLiteral("F=ma")));
    EXPECT_FALSE(HasText(DrawingOf(typed), QStringLiteral("F")));
}

// Pixels that came from outside the drawing operations are bitmaps of
// exactly the pixels they changed; the notes say so. A drawing the record
// cannot give is the canvas as one bitmap.
TEST(VectorRecorder, BitmapsHoldOnlyPixelsFromOutside)
{
    QTemporaryDir dir;
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(qRgb(200, 30, 30));
    const QString photoPath = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(photo.save(photoPath));
    const QString circle = QStringLiteral("tool 9\ndrag 100 100 140 140\n");
    struct Case
    {
        const char* name;
        QString script;
        QSize bitmap; // of the one bitmap expected: its pixels and one around,
                      // within the canvas
    };
    const Case cases[] = {
        {"opened picture", QStringLiteral("open %1\n").arg(photoPath) + circle, QSize(41, 31)},
        {"pasted picture", QStringLiteral("clipboard %1\npaste\n").arg(photoPath) + circle,
         QSize(41, 31)},
        {"moved block",
         QStringLiteral("tool 7\ndrag 10 10 50 40\ntool 1\ndrag 5 5 60 60\nblock-press 20 20\n"
                        "block-move 120 30\nblock-release 120 30\n"),
         QSize(43, 33)},
    };
    for (const Case& c : cases) {
        BatchRunner runner;
        ASSERT_TRUE(RunAll(runner, c.script)) << c.name;
        const VectorPicture picture = DrawingOf(runner);
        ASSERT_EQ(CountBitmaps(picture), 1) << c.name;
        const auto bitmap = std::find_if(picture.items.begin(), picture.items.end(),
                                         [](const VectorItem& i) { return i.IsBitmap(); });
        EXPECT_EQ(bitmap->bitmap.size(), c.bitmap) << c.name;
        EXPECT_EQ(picture.notes.size(), 1) << c.name;
        EXPECT_TRUE(SamePixels(VectorRecorder::Draw(picture), runner.editor().CanvasImage()))
            << c.name;
    }

    BatchRunner unkept;
    ASSERT_TRUE(RunAll(unkept, circle));
    unkept.editor().Record().MarkUnrepeatable(QStringLiteral("test"));
    const VectorPicture whole = DrawingOf(unkept);
    EXPECT_FALSE(whole.fromRecord);
    ASSERT_EQ(whole.items.size(), 1u);
    EXPECT_EQ(whole.items[0].bitmap.size(), QSize(600, 220));
}

// A step removed from the drawing is drawn again from a picture the history
// kept, which the recorder takes as a bitmap: the removed figure's smooth
// strokes under it must not show at its edges.
TEST(VectorFiles, ARemovedStepLeavesNoTraceInTheSvg)
{
    if (!HaveProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is missing";
    QTemporaryDir dir;
    BatchRunner runner;
    ASSERT_TRUE(RunAll(runner, QStringLiteral("canvas 400 240\ntool 13\ndrag 40 40 180 150\n"
                                              "tool 7\ndrag 250 60 350 160\ndelete-step 2\n")));
    const QString svg = dir.filePath(QStringLiteral("a.svg"));
    ASSERT_TRUE(RunAll(runner, QStringLiteral("save-vector %1\n").arg(svg)));
    const QImage shown = RasterizedSvg(svg, QSize(400, 240), dir.filePath(QStringLiteral("a.png")));
    ASSERT_FALSE(shown.isNull());
    int marked = 0;
    for (int y = 20; y < 170; ++y)
        for (int x = 20; x < 200; ++x)
            marked += (shown.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu;
    EXPECT_EQ(marked, 0) << "pixels of the removed figure's place not white";
    EXPECT_GE(InkFoundNear(runner.editor().CanvasImage(), shown), 0.97) << "the box stays";
}

namespace {

// A drawing with white drawn on purpose: the eraser over untouched white, a
// white fill of a closed shape's inside, beside a black line.
const char* const kWhiteOnPurpose = "tool 7\ndrag 20 20 80 80\n"
                                    "color 0xFFFFFF\nfill-style 1\ntool 24\ndrag 50 50 50 50\n"
                                    "color 0x000000\ntool 2\npress 150 30\nmove 200 30\n"
                                    "release 200 30\ntool 12\ndrag 300 100 400 100\n";

// A save dialog in which the user chose `target`.
class ChosenInDialog : public UserQuestions
{
  public:
    explicit ChosenInDialog(SaveTarget target) : target_(std::move(target)) {}
    Answer AskSaveChanges(bool) override { return Answer::Cancel; }
    std::optional<QString> AskOpenFileName() override { return std::nullopt; }
    std::optional<QString> AskSaveFileName() override { return target_.path; }
    std::optional<SaveTarget> AskSaveTarget() override { return target_; }
    void ShowError(const QString& message) override { errors << message; }
    QStringList errors;

  private:
    SaveTarget target_;
};

struct Spot
{
    const char* name;
    int x, y;
    bool opaque;
};
const Spot kSpots[] = {
    {"untouched", 250, 150, false}, {"inside the white fill", 50, 50, true},
    {"erased", 170, 32, true},      {"the box's outline", 20, 50, true},
    {"the line", 350, 100, true},
};

} // namespace

// The untouched white is transparent in PNG and SVG; the eraser's white, the
// white fill (which changed no pixel) and the ink stay opaque.
TEST(VectorExport, TransparentBackgroundKeepsWhiteDrawnOnPurpose)
{
    QTemporaryDir dir;
    BatchRunner runner;
    ASSERT_TRUE(RunAll(runner, QString::fromLatin1(kWhiteOnPurpose)));
    const QString png = dir.filePath(QStringLiteral("t.png")),
                  png2 = dir.filePath(QStringLiteral("t2.png")),
                  svg = dir.filePath(QStringLiteral("t.svg"));
    ASSERT_TRUE(RunAll(runner, QStringLiteral("save-scaled 1 %1 transparent\n"
                                              "save-scaled 2 %2 transparent\n"
                                              "save-vector %3 transparent\n")
                                   .arg(png, png2, svg)));
    const QImage one(png), two(png2);
    ASSERT_EQ(one.size(), QSize(600, 220));
    ASSERT_EQ(two.size(), QSize(1200, 440));
    for (const Spot& s : kSpots) {
        EXPECT_EQ(qAlpha(one.pixel(s.x, s.y)) == 255, s.opaque) << "1x: " << s.name;
        EXPECT_EQ(qAlpha(two.pixel(2 * s.x + 1, 2 * s.y + 1)) == 255, s.opaque) << "2x: " << s.name;
    }
    if (!HaveProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed";
    const QImage shown = RasterizedSvg(svg, QSize(600, 220), dir.filePath(QStringLiteral("s.png")));
    ASSERT_FALSE(shown.isNull());
    for (const Spot& s : kSpots)
        EXPECT_EQ(qAlpha(shown.pixel(s.x, s.y)) > 128, s.opaque) << "SVG: " << s.name;
}

// The save dialog's vector filters write SVG and PDF files, a bare name
// getting its suffix; saving them is an export: canvas, caption and the
// changed mark stay.
TEST(VectorExport, SavingAsVectorIsAnExport)
{
    const QStringList filters = DialogFilters(kSaveDialogFilters);
    ASSERT_TRUE(filters.contains(QStringLiteral("SVG矢量图 (*.svg)")));
    ASSERT_TRUE(filters.contains(QStringLiteral("PDF文档 (*.pdf)")));
    QTemporaryDir dir;
    struct Case
    {
        QString name, filter, written;
        PictureFormat format;
        const char* head;
    };
    const Case cases[] = {
        {dir.filePath("a"), "SVG矢量图 (*.svg)", dir.filePath("a.svg"), PictureFormat::Svg,
         "<?xml"},
        {dir.filePath("b"), "PDF文档 (*.pdf)", dir.filePath("b.pdf"), PictureFormat::Pdf, "%PDF"},
        {dir.filePath("c.svg"), "SVG矢量图 (*.svg)", dir.filePath("c.svg"), PictureFormat::Svg,
         "<?xml"},
    };
    for (const Case& c : cases) {
        const SaveTarget target = SaveTargetFor(c.name, c.filter);
        EXPECT_EQ(target.path, c.written);
        EXPECT_EQ(target.format, c.format);
        EXPECT_TRUE(IsExport(target));

        BatchRunner runner;
        ASSERT_TRUE(RunAll(runner, QStringLiteral("tool 9\ndrag 100 100 150 150\n")));
        Editor& editor = runner.editor();
        const QImage canvas = editor.CanvasImage().copy();
        const QString caption = editor.ws().caption;
        ChosenInDialog dialog(target);
        editor.SetQuestions(&dialog);
        ASSERT_TRUE(editor.SaveImage()) << dialog.errors.join(' ').toStdString();
        EXPECT_TRUE(FileBytes(c.written).startsWith(c.head)) << c.written.toStdString();
        EXPECT_TRUE(SamePixels(editor.CanvasImage(), canvas));
        EXPECT_EQ(editor.ws().caption, caption);
        EXPECT_TRUE(editor.ws().state.ImageChanged);
        editor.SetQuestions(&runner.questions());
    }
    BatchRunner runner;
    for (const char* bad : {"save-vector", "save-vector a.png", "save-vector transparent"}) {
        QString error;
        EXPECT_FALSE(runner.RunLine(QString::fromLatin1(bad), &error)) << bad;
    }
}

// "复制" offers the block as SVG beside the picture when the block shows the
// canvas as it is and the record gives the drawing; a moved block does not.
TEST(VectorExport, CopyOffersTheBlockAsSvg)
{
    BatchRunner runner;
    MemoryClipboard clipboard;
    runner.editor().SetClipboard(&clipboard);
    ASSERT_TRUE(RunAll(runner, QStringLiteral("tool 9\ndrag 100 100 130 130\ntool 3\n"
                                              "press 60 60\ntext-entry F=ma\ntext-ok\n"
                                              "tool 1\ndrag 50 50 160 160\ncopy\n")));
    EXPECT_FALSE(clipboard.Picture().isNull());
    const QByteArray copied = clipboard.Vector();
    EXPECT_TRUE(copied.contains("<svg")) << copied.left(200).toStdString();
    EXPECT_TRUE(copied.contains("viewBox=\"50 50 110 110\"")) << copied.left(400).toStdString();
    // The letters, each placed where the canvas put it, read as the label.
    QString words = QString::fromUtf8(copied);
    words.remove(QRegularExpression(QStringLiteral("<[^>]*>|\\s")));
    EXPECT_TRUE(words.contains(QStringLiteral("F=ma"))) << words.toStdString();
    EXPECT_FALSE(copied.contains("<image"));

    ASSERT_TRUE(RunAll(runner, QStringLiteral("block-press 60 60\nblock-move 200 60\n"
                                              "block-release 200 60\ncopy\n")));
    EXPECT_FALSE(clipboard.Picture().isNull());
    EXPECT_TRUE(clipboard.Vector().isEmpty());
}
