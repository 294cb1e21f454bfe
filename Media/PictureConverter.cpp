/*
 * Converts pictures between libavutil frames and contiguous sample buffers, taking a cheaper route
 * than libswscale where one exists. FrameToBuffer and BufferToFrame check the buffer, describe it
 * as planes and meet in Convert. Convert tries a range change by table, a plain copy and a 4:2:0
 * to YUY2 loop, in that order, before it falls back on the scaler. The scaler and the scratch
 * picture are kept between calls and rebuilt when the geometry they depend on changes, so calls on
 * one converter must not overlap.
 */
#include "Media/PictureConverter.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/imgutils.h>
}

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Media {

namespace {

// Full-range (JPEG) and video-range YUV differ only in their levels: a
// table per byte maps one onto the other, where libswscale would run its
// whole scaler for the range change.
struct RangeTables {
    uint8_t luma[256];
    uint8_t chroma[256];
};

// Clamps before rounding, so the cast cannot wrap. Expanding luma 0 gives about -18.6 and becomes
// 0; luma 255 gives about 278.3 and becomes 255.
uint8_t Level(double value)
{
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0), 255.0)));
}

const RangeTables& CompressingTables()
{
    // A function-local static is filled once, on the first call, and its initialization is
    // thread-safe in C++.
    static const RangeTables tables = [] {
        RangeTables t;
        for (int i = 0; i < 256; ++i) {
            // Luma 0 to 255 lands on 16 to 235. Chroma is scaled around its neutral value 128, so
            // grey stays grey, and 0 to 255 lands on 16 to 240.
            t.luma[i] = Level(16 + i * 219.0 / 255.0);
            t.chroma[i] = Level(128 + (i - 128) * 224.0 / 255.0);
        }
        return t;
    }();
    return tables;
}

const RangeTables& ExpandingTables()
{
    static const RangeTables tables = [] {
        RangeTables t;
        for (int i = 0; i < 256; ++i) {
            // The inverse mapping: luma 16 becomes 0 and 235 becomes 255. Levels outside the video
            // range are cut off by Level, so they don't survive a round trip.
            t.luma[i] = Level((i - 16) * 255.0 / 219.0);
            t.chroma[i] = Level(128 + (i - 128) * 255.0 / 224.0);
        }
        return t;
    }();
    return tables;
}

// The tables for a same-size 4:2:0 conversion that only changes the range.
const RangeTables* RangeChange(int sourceFormat, int targetFormat)
{
    // The formats share one plane layout and differ in range, so bytes can be mapped in place of a
    // real conversion. Null tells Convert to try another route.
    if (sourceFormat == AV_PIX_FMT_YUVJ420P && targetFormat == AV_PIX_FMT_YUV420P)
        return &CompressingTables();
    if (sourceFormat == AV_PIX_FMT_YUV420P && targetFormat == AV_PIX_FMT_YUVJ420P)
        return &ExpandingTables();
    return nullptr;
}

// Writes exactly width bytes per row, so the target needs no padding. Strides are signed and
// widened before the multiplication, so a negative one walks upwards through memory.
void MapPlane(const uint8_t* source, int sourceStride, uint8_t* target, int targetStride, int width, int rows,
              const uint8_t* table)
{
    for (int y = 0; y < rows; ++y) {
        const uint8_t* in = source + static_cast<ptrdiff_t>(y) * sourceStride;
        uint8_t* out = target + static_cast<ptrdiff_t>(y) * targetStride;
        for (int x = 0; x < width; ++x)
            out[x] = table[in[x]];
    }
}

// 4:2:0 chroma sits between two picture rows: each row takes its chroma
// from the nearer chroma row and the next one beyond, weighted 3:1.
// libswscale's smooth kernels run their general vertical scaler for this,
// several times slower than the rest of a decoder's delivery.
void Planar420ToYuy2(const uint8_t* const planes[], const int lineSizes[], int width, int height, uint8_t* target,
                     int stride)
{
    // An odd height rounds up: 5 picture rows have 3 chroma rows, the last with index 2.
    const int lastChromaRow = (height + 1) / 2 - 1;
    for (int y = 0; y < height; ++y) {
        const int nearer = y / 2;
        // Even rows lean on the chroma row above, odd rows on the one below: row 2 takes chroma
        // rows 1 and 0, row 3 takes 1 and 2. At the top and bottom edges the clamp makes both rows
        // the same, which leaves the chroma unblended.
        const int farther = std::clamp(y % 2 == 0 ? nearer - 1 : nearer + 1, 0, lastChromaRow);
        const uint8_t* luma = planes[0] + static_cast<ptrdiff_t>(y) * lineSizes[0];
        const uint8_t* u = planes[1] + static_cast<ptrdiff_t>(nearer) * lineSizes[1];
        const uint8_t* uFar = planes[1] + static_cast<ptrdiff_t>(farther) * lineSizes[1];
        const uint8_t* v = planes[2] + static_cast<ptrdiff_t>(nearer) * lineSizes[2];
        const uint8_t* vFar = planes[2] + static_cast<ptrdiff_t>(farther) * lineSizes[2];
        uint8_t* out = target + static_cast<ptrdiff_t>(y) * stride;
        int c = 0;
#if defined(__SSE2__)
        // Sixteen pixel pairs at a time; the compiler leaves the loop below scalar.
        const __m128i zero = _mm_setzero_si128();
        const __m128i two = _mm_set1_epi16(2);
        // Widens to 16 bits first, because the sum can reach 3 * 255 + 255 + 2 = 1022. The unpack
        // argument picks the low or high eight bytes. The result must match the scalar formula
        // below, as the two loops share a row.
        auto weigh = [&](__m128i nearRow, __m128i farRow, auto unpack) {
            const __m128i n = unpack(nearRow, zero);
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(n, n), n), unpack(farRow, zero));
            return _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
        };
        const auto low = [](__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); };
        const auto high = [](__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); };
        // A block reads 16 bytes of each chroma row and 32 of luma and writes 64. Only whole
        // blocks that fit in the row are taken, so nothing past its end is touched; c then tells
        // the scalar loop where to go on.
        for (; c + 16 <= width / 2; c += 16) {
            const __m128i un = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + c));
            const __m128i uf = _mm_loadu_si128(reinterpret_cast<const __m128i*>(uFar + c));
            const __m128i vn = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + c));
            const __m128i vf = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vFar + c));
            // Joins both halves back into 16 bytes. The weighted values are at most 255, so the
            // saturation never alters one.
            const __m128i cu = _mm_packus_epi16(weigh(un, uf, low), weigh(un, uf, high));
            const __m128i cv = _mm_packus_epi16(weigh(vn, vf, low), weigh(vn, vf, high));
            // Interleaving U with V, and then luma with those pairs, yields the Y U Y V byte order
            // of YUY2.
            const __m128i uv0 = _mm_unpacklo_epi8(cu, cv);
            const __m128i uv1 = _mm_unpackhi_epi8(cu, cv);
            const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + 2 * c));
            const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + 2 * c + 16));
            __m128i* o = reinterpret_cast<__m128i*>(out + 4 * c);
            _mm_storeu_si128(o, _mm_unpacklo_epi8(y0, uv0));
            _mm_storeu_si128(o + 1, _mm_unpackhi_epi8(y0, uv0));
            _mm_storeu_si128(o + 2, _mm_unpacklo_epi8(y1, uv1));
            _mm_storeu_si128(o + 3, _mm_unpackhi_epi8(y1, uv1));
        }
#endif
        // Finishes the pairs left over, or does the whole row without SSE2. A near value of 100
        // and a far one of 60 give (300 + 60 + 2) >> 2 = 90.
        for (; c < width / 2; ++c) {
            out[4 * c] = luma[2 * c];
            out[4 * c + 1] = static_cast<uint8_t>((3 * u[c] + uFar[c] + 2) >> 2);
            out[4 * c + 2] = luma[2 * c + 1];
            out[4 * c + 3] = static_cast<uint8_t>((3 * v[c] + vFar[c] + 2) >> 2);
        }
    }
}

// Reads four entries from each array whatever the format, so callers must pass arrays at least
// that long. PlanesOf fills unused entries with null and 0.
void CopyPicture(const uint8_t* const sourcePlanes[], const int sourceLineSizes[], uint8_t* const targetPlanes[],
                 const int targetLineSizes[], int format, int width, int height)
{
    uint8_t* planes[4] = {targetPlanes[0], targetPlanes[1], targetPlanes[2], targetPlanes[3]};
    int lineSizes[4] = {targetLineSizes[0], targetLineSizes[1], targetLineSizes[2], targetLineSizes[3]};
    const uint8_t* sources[4] = {sourcePlanes[0], sourcePlanes[1], sourcePlanes[2], sourcePlanes[3]};
    const int sourceSizes[4] = {sourceLineSizes[0], sourceLineSizes[1], sourceLineSizes[2], sourceLineSizes[3]};
    av_image_copy(planes, lineSizes, sources, sourceSizes, static_cast<AVPixelFormat>(format), width, height);
}

bool IsPlanar420ToYuy2(int sourceFormat, int targetFormat)
{
    return sourceFormat == AV_PIX_FMT_YUV420P && targetFormat == AV_PIX_FMT_YUYV422;
}

} // namespace

// Reuses the scaler while the geometry is unchanged, as building one is costly. Target sizes and
// formats are left for sws_getContext to judge; it returns null for what it cannot handle. After
// such a failure m_scaler is empty, so the same geometry is tried afresh next time.
HRESULT PictureConverter::Prepare(const Geometry& geometry)
{
    if (geometry.sourceWidth <= 0 || geometry.sourceHeight <= 0)
        return E_INVALIDARG;
    if (m_scaler && geometry == m_prepared)
        return S_OK;
    m_scaler.reset(sws_getContext(geometry.sourceWidth, geometry.sourceHeight,
                                 static_cast<AVPixelFormat>(geometry.sourceFormat), geometry.targetWidth,
                                 geometry.targetHeight, static_cast<AVPixelFormat>(geometry.targetFormat), m_flags,
                                 nullptr, nullptr, nullptr));
    m_prepared = geometry;
    return m_scaler ? S_OK : E_INVALIDARG;
}

HRESULT PictureConverter::Convert(const Geometry& geometry, const uint8_t* const sourcePlanes[],
                                  const int sourceLineSizes[], uint8_t* const targetPlanes[],
                                  const int targetLineSizes[], bool paddedTarget)
{
    const int width = geometry.sourceWidth;
    const int height = geometry.sourceHeight;
    // The size must be positive for the shortcuts to apply; otherwise control reaches Prepare,
    // which rejects it.
    const bool sameSize = width > 0 && height > 0 && width == geometry.targetWidth && height == geometry.targetHeight;
    const RangeTables* tables = RangeChange(geometry.sourceFormat, geometry.targetFormat);
    if (sameSize && tables) {
        MapPlane(sourcePlanes[0], sourceLineSizes[0], targetPlanes[0], targetLineSizes[0], width, height, tables->luma);
        // Chroma planes have half the size, rounded up: a 5x5 picture has 3x3 chroma samples.
        for (int plane = 1; plane < 3; ++plane)
            MapPlane(sourcePlanes[plane], sourceLineSizes[plane], targetPlanes[plane], targetLineSizes[plane],
                     (width + 1) / 2, (height + 1) / 2, tables->chroma);
        return S_OK;
    }
    // Nothing to convert: the planes are copied as they are.
    if (sameSize && geometry.sourceFormat == geometry.targetFormat) {
        CopyPicture(sourcePlanes, sourceLineSizes, targetPlanes, targetLineSizes, geometry.targetFormat, width,
                    height);
        return S_OK;
    }
    // Nearest-neighbour callers keep libswscale's converter, which repeats chroma rows.
    if (sameSize && width % 2 == 0 && !(m_flags & SWS_POINT) &&
        IsPlanar420ToYuy2(geometry.sourceFormat, geometry.targetFormat)) {
        Planar420ToYuy2(sourcePlanes, sourceLineSizes, width, height, targetPlanes[0], targetLineSizes[0]);
        return S_OK;
    }
    HRESULT hr = Prepare(geometry);
    if (FAILED(hr))
        return hr;
    // libswscale's vector loops overrun a row only when they don't divide its width.
    if (paddedTarget || geometry.targetWidth % 16 == 0) {
        const int rows = sws_scale(m_scaler.get(), sourcePlanes, sourceLineSizes, 0, height, targetPlanes,
                                   targetLineSizes);
        return rows > 0 ? S_OK : E_FAIL;
    }
    // An unpadded target 1366 wide comes here, as 1366 % 16 is 6, while 1920 is scaled straight
    // into the buffer. Writing the narrower one directly could spill into the next row or past the
    // buffer's end.
    hr = PrepareScratch(geometry);
    if (FAILED(hr))
        return hr;
    if (sws_scale(m_scaler.get(), sourcePlanes, sourceLineSizes, 0, height, m_scratch->data, m_scratch->linesize) <= 0)
        return E_FAIL;
    CopyPicture(m_scratch->data, m_scratch->linesize, targetPlanes, targetLineSizes, geometry.targetFormat,
                geometry.targetWidth, geometry.targetHeight);
    return S_OK;
}

// Allocates a new picture only when the target format or size differs from the last one, so a
// steady stream reuses it.
HRESULT PictureConverter::PrepareScratch(const Geometry& geometry)
{
    if (m_scratch && m_scratch->format == geometry.targetFormat && m_scratch->width == geometry.targetWidth &&
        m_scratch->height == geometry.targetHeight)
        return S_OK;
    m_scratch = MakeFrame();
    if (!m_scratch)
        return E_OUTOFMEMORY;
    m_scratch->format = geometry.targetFormat;
    m_scratch->width = geometry.targetWidth;
    m_scratch->height = geometry.targetHeight;
    if (av_frame_get_buffer(m_scratch.get(), 0) < 0) {
        // Without this, a later call would find matching format and size on a frame that has no
        // buffers, and would take it as ready.
        m_scratch.reset();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT PictureConverter::FrameToBuffer(const AVFrame& frame, const PictureLayout& layout, BYTE* buffer, DWORD size)
{
    if (!buffer)
        return E_POINTER;
    // ImageSize also validates the layout, so this must come before PlanesOf computes pointers
    // from it.
    const DWORD needed = ImageSize(layout);
    if (needed == 0 || size < needed)
        return E_INVALIDARG;
    uint8_t* planes[4];
    int lineSizes[4];
    PlanesOf(layout, buffer, planes, lineSizes);
    // The buffer ends with its last row, hence no padding is claimed.
    return Convert({frame.width, frame.height, frame.format, layout.width, layout.height, PixelFormatOf(layout.format)},
                   frame.data, frame.linesize, planes, lineSizes, false);
}

HRESULT PictureConverter::BufferToFrame(const PictureLayout& layout, const BYTE* buffer, DWORD size, AVFrame& frame)
{
    if (!buffer)
        return E_POINTER;
    const DWORD needed = ImageSize(layout);
    // A frame without a first plane has not been allocated yet and could not be written to.
    if (needed == 0 || size < needed || !frame.data[0])
        return E_INVALIDARG;
    uint8_t* planes[4];
    int lineSizes[4];
    // Only read.
    PlanesOf(layout, const_cast<BYTE*>(buffer), planes, lineSizes);
    return Convert({layout.width, layout.height, PixelFormatOf(layout.format), frame.width, frame.height, frame.format},
                   planes, lineSizes, frame.data, frame.linesize, true);
}

} // namespace Media
