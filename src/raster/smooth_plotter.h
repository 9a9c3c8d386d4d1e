#pragma once

// The sub-pixel sample of the smooth kernel: spread over the four pixels
// around it, each blended toward the pen by its share.

#include "raster/canvas.h"
#include "raster/smooth_pen.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace lanqing {

// What a sample needs of the bitmap and the pen, and the corners it has
// touched. The sampling loops keep a copy by value, so that it lives in
// registers, and hand it back to their Plotter when they are done.
//
// The arithmetic is the kernel's, operation for operation: the shares are
// products of doubles stored in single precision, each channel is
// background + share * (pen - background) in double, rounded half to even.
// The vector forms do the same operations two or four lanes at a time
// (converting doubles to integers rounds half to even, as NearestEven does);
// a share above 1 would be set to 1, which the kernel's shares never exceed.
// Plot takes the instruction set as a parameter: the samplers are built once
// for the baseline and, where the processor has it, once for AVX2.
struct Sampler
{
    QRgb* pixels;
    qsizetype stride;
    int width, height;
    float widthF, heightF;
    Colour pen;
    double penBlue, penGreen, penRed; // the pen's channels
    bool simple;                      // the pen's channels lie within 0..255
    // On a finer canvas (scale above 1) width and height stay in canvas
    // pixels, the bitmap is scale times larger.
    int scale = 1;
    int bitmapWidth = 0, bitmapHeight = 0;
    // Pixel corners (ix, iy) of the samples; their pixels reach one further.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;

    // Samples with no pixel of the four inside the bitmap change nothing:
    // floor(x) must lie in [-1, width), which holds exactly when x does.
    template <class Isa> [[gnu::always_inline]] inline void Plot(float x, float y);

    void Touch(int ix, int iy)
    {
        minX = std::min(minX, ix);
        minY = std::min(minY, iy);
        maxX = std::max(maxX, ix);
        maxY = std::max(maxY, iy);
    }
};

// The sample on a canvas of scale k: a square of k x k bitmap pixels at k
// times its position, each bitmap pixel blended by the part of it the square
// covers, so that the finer picture carries the same ink.
struct ScaledSquare
{
    template <class Body> static void Run(const Body& body) { body(); }
};
template <> void Sampler::Plot<ScaledSquare>(float x, float y);

// Some of the four pixels around corner (ix, iy) lie outside the bitmap, or
// the pen is unusual: each pixel as the kernel defines it, all reads first.
void BlendClipped(QRgb* pixels, qsizetype stride, int width, int height, Colour pen, int ix, int iy,
                  const float* weight);

// The samples of one kernel call; the area they touched becomes the canvas's
// damage when it ends.
class Plotter
{
  public:
    Plotter(Canvas& canvas, Colour pen);
    ~Plotter();
    Plotter(const Plotter&) = delete;
    Plotter& operator=(const Plotter&) = delete;

    Sampler& State() { return sampler_; }

  private:
    Canvas& canvas_;
    Sampler sampler_;
};

#if defined(__SSE2__)

// The baseline of every x86-64 processor.
struct Sse2
{
    // Runs a sampling loop as a function of its own, so that its values
    // get the registers.
    template <class Body> [[gnu::noinline, gnu::flatten]] static void Run(const Body& body)
    {
        body();
    }

    // floor of the two lanes: toward zero, then one less where that rose.
    static __m128i Floor(__m128 xy)
    {
        const __m128i t = _mm_cvttps_epi32(xy);
        return _mm_add_epi32(t, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(t), xy)));
    }

    // One pixel's channels (blue, green, red, alpha in 32-bit lanes) blended
    // by the share in both lanes of k.
    static __m128i BlendPixel(__m128i channels, __m128d k, __m128d penLow, __m128d penHigh)
    {
        const __m128d blueGreen = _mm_cvtepi32_pd(channels);
        const __m128d redAlpha = _mm_cvtepi32_pd(_mm_unpackhi_epi64(channels, channels));
        const __m128d low = _mm_add_pd(blueGreen, _mm_mul_pd(k, _mm_sub_pd(penLow, blueGreen)));
        const __m128d high = _mm_add_pd(redAlpha, _mm_mul_pd(k, _mm_sub_pd(penHigh, redAlpha)));
        return _mm_unpacklo_epi64(_mm_cvtpd_epi32(low), _mm_cvtpd_epi32(high));
    }

    // All four pixels inside: all are read before any is written.
    static void BlendFour(const Sampler& p, QRgb* top, __m128d w01, __m128d w23)
    {
        QRgb* bottom = top + p.stride;
        const __m128d penLow = _mm_set_pd(p.penGreen, p.penBlue);
        const __m128d penHigh = _mm_set_pd(0, p.penRed);
        const __m128i zero = _mm_setzero_si128();
        const __m128i rows = _mm_unpacklo_epi64(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(top[0])), _mm_cvtsi32_si128(int(top[1]))),
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(bottom[0])),
                               _mm_cvtsi32_si128(int(bottom[1]))));
        const __m128i top16 = _mm_unpacklo_epi8(rows, zero);
        const __m128i bottom16 = _mm_unpackhi_epi8(rows, zero);
        const __m128i p0 =
            BlendPixel(_mm_unpacklo_epi16(top16, zero), _mm_unpacklo_pd(w01, w01), penLow, penHigh);
        const __m128i p1 =
            BlendPixel(_mm_unpackhi_epi16(top16, zero), _mm_unpackhi_pd(w01, w01), penLow, penHigh);
        const __m128i p2 = BlendPixel(_mm_unpacklo_epi16(bottom16, zero), _mm_unpacklo_pd(w23, w23),
                                      penLow, penHigh);
        const __m128i p3 = BlendPixel(_mm_unpackhi_epi16(bottom16, zero), _mm_unpackhi_pd(w23, w23),
                                      penLow, penHigh);
        const __m128i bytes =
            _mm_or_si128(_mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3)),
                         _mm_set1_epi32(static_cast<int>(0xFF000000u)));
        top[0] = QRgb(_mm_cvtsi128_si32(bytes));
        top[1] = QRgb(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 4)));
        bottom[0] = QRgb(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 8)));
        bottom[1] = QRgb(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 12)));
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
#define LANQING_HAS_AVX2_KERNEL 1

// Four lanes of double: one pixel's channels at a time.
struct Avx2
{
    template <class Body>
    [[gnu::target("avx2"), gnu::noinline, gnu::flatten]] static void Run(const Body& body)
    {
        body();
    }

    [[gnu::target("avx2")]] static __m128i Floor(__m128 xy)
    {
        return _mm_cvttps_epi32(_mm_floor_ps(xy));
    }

    [[gnu::target("avx2")]] static __m128i BlendPixel(QRgb background, __m256d k, __m256d pen)
    {
        const __m256d x = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(background))));
        return _mm256_cvtpd_epi32(_mm256_add_pd(x, _mm256_mul_pd(k, _mm256_sub_pd(pen, x))));
    }

    [[gnu::target("avx2")]] static void BlendFour(const Sampler& p, QRgb* top, __m128d w01,
                                                  __m128d w23)
    {
        QRgb* bottom = top + p.stride;
        const QRgb q0 = top[0], q1 = top[1], q2 = bottom[0], q3 = bottom[1];
        const __m256d pen = _mm256_set_pd(0, p.penRed, p.penGreen, p.penBlue);
        const __m256d w = _mm256_set_m128d(w23, w01);
        const __m128i p0 = BlendPixel(q0, _mm256_permute4x64_pd(w, 0x00), pen);
        const __m128i p1 = BlendPixel(q1, _mm256_permute4x64_pd(w, 0x55), pen);
        const __m128i p2 = BlendPixel(q2, _mm256_permute4x64_pd(w, 0xAA), pen);
        const __m128i p3 = BlendPixel(q3, _mm256_permute4x64_pd(w, 0xFF), pen);
        const __m128i bytes =
            _mm_or_si128(_mm_packus_epi16(_mm_packus_epi32(p0, p1), _mm_packus_epi32(p2, p3)),
                         _mm_set1_epi32(static_cast<int>(0xFF000000u)));
        top[0] = QRgb(_mm_cvtsi128_si32(bytes));
        top[1] = QRgb(_mm_extract_epi32(bytes, 1));
        bottom[0] = QRgb(_mm_extract_epi32(bytes, 2));
        bottom[1] = QRgb(_mm_extract_epi32(bytes, 3));
    }
};
#endif

template <class Isa> inline void Sampler::Plot(float x, float y)
{
    const __m128 xy = _mm_unpacklo_ps(_mm_set_ss(x), _mm_set_ss(y));
    const __m128 inside = _mm_and_ps(_mm_cmpge_ps(xy, _mm_set1_ps(-1.0f)),
                                     _mm_cmplt_ps(xy, _mm_set_ps(0, 0, heightF, widthF)));
    if ((_mm_movemask_ps(inside) & 3) != 3)
        return;
    const __m128i corner = Isa::Floor(xy);
    const int ix = _mm_cvtsi128_si32(corner), iy = _mm_cvtsi128_si32(_mm_srli_si128(corner, 4));
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d d = _mm_cvtps_pd(xy), di = _mm_cvtepi32_pd(corner);
    const __m128d a = _mm_add_pd(_mm_sub_pd(di, d), one);                  // ix - x + 1, ...
    const __m128d b = _mm_add_pd(_mm_sub_pd(d, _mm_add_pd(di, one)), one); // x - (ix + 1) + 1
    const __m128d across = _mm_unpacklo_pd(a, b);
    const __m128d w01 = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_mul_pd(across, _mm_unpackhi_pd(a, a))));
    const __m128d w23 = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_mul_pd(across, _mm_unpackhi_pd(b, b))));
    if (simple && unsigned(ix) < unsigned(width - 1) && unsigned(iy) < unsigned(height - 1)) {
        Isa::BlendFour(*this, pixels + iy * stride + ix, w01, w23);
    } else {
        alignas(16) float weight[4];
        _mm_store_ps(weight, _mm_movelh_ps(_mm_cvtpd_ps(w01), _mm_cvtpd_ps(w23)));
        BlendClipped(pixels, stride, width, height, pen, ix, iy, weight);
    }
    Touch(ix, iy);
}

#else

// Without vector instructions: the kernel's arithmetic one channel at a time.
struct Portable
{
    template <class Body> static void Run(const Body& body) { body(); }
};

template <class Isa> inline void Sampler::Plot(float x, float y)
{
    if (!(x >= -1.0f && y >= -1.0f && x < widthF && y < heightF))
        return;
    int ix = static_cast<int>(x), iy = static_cast<int>(y);
    ix -= static_cast<float>(ix) > x; // toward zero: one less below 0, to floor
    iy -= static_cast<float>(iy) > y;
    const double dx = x, dy = y, dix = ix, diy = iy;
    const double ax = dix - dx + 1, ay = diy - dy + 1;
    const double bx = dx - (dix + 1) + 1, by = dy - (diy + 1) + 1;
    const float weight[4] = {static_cast<float>(ax * ay), static_cast<float>(ay * bx),
                             static_cast<float>(ax * by), static_cast<float>(bx * by)};
    BlendClipped(pixels, stride, width, height, pen, ix, iy, weight);
    Touch(ix, iy);
}

#endif

} // namespace lanqing
