// The block turn against the reference copy of its first version: random
// blocks of even, odd and thin sizes, mirrored or not, turned by whole and
// fractional angles of either sign, must give the same square byte for byte;
// the commit that puts the turned block on the canvas matches its first version.
#include "selection/rotation.h"
#include "selection/selection.h"
#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>

using namespace lanqing;

namespace {

// The turn as first written: every pixel of the square rounds its own source
// position and checks it against the block.
QImage ReferenceTurn(const QImage& block, int side, double angle)
{
    const QImage source = block.convertToFormat(QImage::Format_RGB32);
    QImage rot;
    if (side > 0) {
        rot = QImage(side, side, QImage::Format_RGB32);
        rot.fill(Canvas::ToRgb(kWhite));
    }
    if (rot.isNull() || source.isNull())
        return rot;
    const double t = angle * 3.1416 / 180;
    const double cosT = std::cos(t), sinT = std::sin(t);
    const int halfW = side / 2, halfH = side / 2;
    const int w = source.width(), h = source.height();
    const int cx = w / 2, cy = h / 2;
    for (int j = 0; j < side; ++j) {
        QRgb* dst = reinterpret_cast<QRgb*>(rot.scanLine(j));
        const int dy = j - halfH;
        for (int i = 0; i < side; ++i) {
            const int dx = i - halfW;
            const double sx = cx + dx * cosT + dy * sinT;
            const double sy = cy + dy * cosT - dx * sinT;
            const int rx = RoundHalfEven(sx), ry = RoundHalfEven(sy);
            if (rx >= 0 && rx < w && ry >= 0 && ry < h)
                dst[i] = reinterpret_cast<const QRgb*>(source.constScanLine(ry))[rx];
        }
    }
    return rot;
}

bool SameBytes(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

QImage Noise(std::mt19937& rng, int w, int h, QImage::Format format)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = rng() | 0xFF000000u;
    }
    return image.convertToFormat(format);
}

} // namespace

TEST(RotationIdentity, TurnsMatchTheReferenceByteForByte)
{
    std::mt19937 rng(2024);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
    const double fixedAngles[] = {0,   30,  -30, 45,   90,    -90,  180,   270,
                                  360, 720, 1e6, 89.5, -0.25, 3600, -1e-9, 135.000001};
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 5}, {4, 7}, {64, 48}, {63, 47}};
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                      QImage::Format_RGB888};
    for (int round = 0; round < 160; ++round) {
        int w = pick(1, 140), h = pick(1, 140);
        if (round < 2 * int(std::size(sizes))) {
            w = sizes[round / 2][0];
            h = sizes[round / 2][1];
        }
        QImage block = Noise(rng, w, h, formats[pick(0, 2)]);
        if (pick(0, 3) == 0)
            block = block.mirrored(pick(0, 1) == 1, pick(0, 1) == 1);
        double angle = pick(-720, 720);
        if (round % 4 == 1)
            angle = fixedAngles[pick(0, int(std::size(fixedAngles)) - 1)];
        else if (round % 4 == 2)
            angle += pick(-1000, 1000) / 997.0;
        int side = RoundHalfEven(std::sqrt(double(h) * h + double(w) * w));
        if (round % 7 == 3) // a square smaller or larger than the diagonal
            side = std::max(1, side + pick(-side + 1, side));

        Workspace ws;
        ws.selection.IMG_Slt = block;
        ws.selection.RotSide = side;
        ws.state.RotationAngle = angle;
        RenderRotation(ws);
        ASSERT_TRUE(SameBytes(ws.selection.Rot, ReferenceTurn(block, side, angle)))
            << w << "x" << h << " side " << side << " angle " << angle;
    }
    // No block, or no square to turn it into.
    for (const auto& [block, side] : {std::pair(QImage(), 0), std::pair(QImage(), 5),
                                      std::pair(Noise(rng, 3, 2, QImage::Format_RGB32), 0)}) {
        Workspace ws;
        ws.selection.IMG_Slt = block;
        ws.selection.RotSide = side;
        ws.state.RotationAngle = 30;
        RenderRotation(ws);
        EXPECT_TRUE(SameBytes(ws.selection.Rot, ReferenceTurn(block, side, 30))) << side;
    }
}

namespace {

// The turn's commit as first written: the backup put back, the block's first
// place painted white unless lifted, the turned block combined in.
void ReferenceCommit(Workspace& ws)
{
    SelectionState& sel = ws.selection;
    ws.canvas.RestoreWhole(ws.Img_Copy);
    if (!ws.state.BlockLifted)
        PaintWhite(ws.canvas, QRect(RoundHalfEven(sel.SltLeft), RoundHalfEven(sel.SltTop),
                                    sel.IMG_Slt.width(), sel.IMG_Slt.height()));
    sel.FrameWidth = sel.FrameHeight = static_cast<float>(sel.Rot.width());
    if (!ws.state.BlockMoved) {
        sel.FrameLeft = sel.RotatedLeft;
        sel.FrameTop = sel.RotatedTop;
    }
    sel.IMG_Select = sel.Rot;
    const QRect r = BlockRect(sel);
    AndInto(ws.canvas, sel.Rot, r.left(), r.top(), r.width(), r.height());
    sel.Rot = QImage();
}

} // namespace

// Blocks anywhere on, across or off the canvas, lifted or not, on backups of
// every kind: the canvas, its damage, the pen's place and the frame after the
// commit are those of the first version.
TEST(RotationIdentity, CommitsMatchTheReferenceExactly)
{
    std::mt19937 rng(77);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
    for (int round = 0; round < 200; ++round) {
        const int cw = pick(50, 160), ch = pick(50, 160);
        Workspace ws;
        ws.canvas.Resize(cw, ch);
        ws.canvas.RestoreWhole(Noise(rng, cw, ch, QImage::Format_RGB32));
        QImage backup = Noise(rng, cw, ch, QImage::Format_RGB32);
        if (round % 9 == 4)
            backup = Noise(rng, cw, ch, QImage::Format_ARGB32);
        if (round % 9 == 5)
            backup = Noise(rng, cw + pick(-20, 20), ch + pick(1, 20), QImage::Format_RGB32);
        if (round % 3 == 0) {
            backup.setDotsPerMeterX(2835);
            backup.setText(QStringLiteral("Comment"), QStringLiteral("kept"));
        }
        ws.Img_Copy = backup;
        SelectionState& sel = ws.selection;
        sel.IMG_Slt = Noise(rng, pick(1, 90), pick(1, 90), QImage::Format_RGB32);
        sel.SltLeft = pick(-120, 200) + pick(0, 3) * 0.25f;
        sel.SltTop = pick(-120, 200) + pick(0, 3) * 0.25f;
        const int side = pick(1, 130);
        sel.Rot = Noise(rng, side, side, QImage::Format_RGB32);
        if (round % 2 == 0) { // raw pixels may carry any alpha
            QRgb* bits = reinterpret_cast<QRgb*>(sel.Rot.bits());
            for (int i = 0; i < side * side; ++i)
                bits[i] &= rng() | 0x00FFFFFFu;
        }
        sel.RotatedLeft = pick(-150, 200) + pick(0, 3) * 0.25f;
        sel.RotatedTop = pick(-150, 200) + pick(0, 3) * 0.25f;
        sel.FrameLeft = pick(-150, 200) + 0.5f;
        sel.FrameTop = pick(-150, 200);
        ws.state.BlockLifted = pick(0, 1);
        ws.state.BlockMoved = pick(0, 1);
        ws.canvas.Current = Pt{float(pick(-5, 5)), float(pick(-5, 5))};
        ws.canvas.ResetDamage();
        ws.canvas.TakeRepaint();
        Workspace expected = ws;
        ReferenceCommit(expected);
        CommitRotation(ws);
        const QString what = QStringLiteral("round %1").arg(round);
        ASSERT_TRUE(SameBytes(ws.canvas.Image(), expected.canvas.Image())) << what.toStdString();
        EXPECT_EQ(ws.canvas.Image().dotsPerMeterX(), expected.canvas.Image().dotsPerMeterX());
        EXPECT_EQ(ws.canvas.Image().text(), expected.canvas.Image().text());
        EXPECT_EQ(ws.canvas.Damage(), expected.canvas.Damage()) << what.toStdString();
        EXPECT_EQ(ws.canvas.TakeRepaint(), expected.canvas.TakeRepaint()) << what.toStdString();
        EXPECT_EQ(ws.canvas.Current.x, expected.canvas.Current.x);
        EXPECT_EQ(ws.canvas.Current.y, expected.canvas.Current.y);
        EXPECT_EQ(BlockRect(ws.selection), BlockRect(expected.selection));
        EXPECT_TRUE(ws.selection.Rot.isNull());
    }
}
