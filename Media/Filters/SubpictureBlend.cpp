/*
 * Mixes the rects of one subpicture into an 8-bit planar YUV frame in place. BlendSubpicture first
 * settles what can end the job without touching the picture (no rects, a foreign pixel format,
 * nothing on screen), then makes the frame writable and works out for each rect a Clip in frame
 * coordinates that both passes share. Luma is mixed pixel by pixel, chroma block by block. Neither
 * pass checks bounds itself: both rely on the clip and on IsWellFormed.
 */
#include "Media/Filters/SubpictureBlend.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>

namespace Media {

namespace {

// The blend loops step through data[0] to data[2] one byte a sample, so each plane must hold
// exactly one 8-bit component. NV12 fails here, as its U and V share plane 1 with a step of 2;
// gray fails on the component count.
bool IsBlendable(const AVPixFmtDescriptor* format)
{
    if (!format || format->nb_components < 3 || (format->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) ||
        !(format->flags & AV_PIX_FMT_FLAG_PLANAR))
        return false;
    for (int i = 0; i < 3; ++i)
        if (format->comp[i].depth != 8 || format->comp[i].step != 1 || format->comp[i].plane != i)
            return false;
    return true;
}

// Half-open, in frame pixels: right and bottom are the first column and row outside.
struct Clip {
    int left;
    int top;
    int right;
    int bottom;
};

void BlendLuma(const SubpictureRect& rect, const Clip& clip, AVFrame& frame)
{
    for (int y = clip.top; y < clip.bottom; ++y) {
        uint8_t* row = frame.data[0] + static_cast<ptrdiff_t>(y) * frame.linesize[0];
        const uint8_t* indices = &rect.indices[static_cast<size_t>(y - rect.y) * static_cast<size_t>(rect.width)];
        for (int x = clip.left; x < clip.right; ++x) {
            const SubpictureColour& colour = rect.colours[indices[x - rect.x]];
            // 127 rounds to nearest: 100 under a colour of 200 with alpha 128 gives (12700 + 25600
            // + 127) / 255 = 150. Alpha 0 gives back the old value.
            row[x] = static_cast<uint8_t>((row[x] * (255 - colour.alpha) + colour.y * colour.alpha + 127) / 255);
        }
    }
}

// Each chroma sample takes the alpha-weighted colour of the luma pixels it
// covers; pixels outside the rect count as transparent.
void BlendChroma(const SubpictureRect& rect, const Clip& clip, int shiftX, int shiftY, AVFrame& frame)
{
    const int blockWidth = 1 << shiftX;
    const int blockHeight = 1 << shiftY;
    // Negating around the shift rounds up: a width of 5 at shift 1 has 3 chroma columns, not 2.
    const int chromaWidth = -((-frame.width) >> shiftX);
    const int chromaHeight = -((-frame.height) >> shiftY);
    // The alpha sum of a block that is opaque throughout, 1020 for 4:2:0.
    const int full = blockWidth * blockHeight * 255;
    const int firstRow = clip.top >> shiftY;
    const int lastRow = std::min((clip.bottom - 1) >> shiftY, chromaHeight - 1);
    const int firstColumn = clip.left >> shiftX;
    const int lastColumn = std::min((clip.right - 1) >> shiftX, chromaWidth - 1);
    for (int cy = firstRow; cy <= lastRow; ++cy) {
        uint8_t* uRow = frame.data[1] + static_cast<ptrdiff_t>(cy) * frame.linesize[1];
        uint8_t* vRow = frame.data[2] + static_cast<ptrdiff_t>(cy) * frame.linesize[2];
        for (int cx = firstColumn; cx <= lastColumn; ++cx) {
            int alpha = 0;
            int u = 0;
            int v = 0;
            // At the clip's edge a block is covered in part only. The pixels cut off add nothing
            // to alpha but still count in full, so the picture keeps their share of the chroma.
            const int top = std::max(cy << shiftY, clip.top);
            const int bottom = std::min((cy + 1) << shiftY, clip.bottom);
            const int left = std::max(cx << shiftX, clip.left);
            const int right = std::min((cx + 1) << shiftX, clip.right);
            for (int y = top; y < bottom; ++y) {
                const uint8_t* indices =
                    &rect.indices[static_cast<size_t>(y - rect.y) * static_cast<size_t>(rect.width)];
                for (int x = left; x < right; ++x) {
                    const SubpictureColour& colour = rect.colours[indices[x - rect.x]];
                    alpha += colour.alpha;
                    u += colour.u * colour.alpha;
                    v += colour.v * colour.alpha;
                }
            }
            if (alpha == 0)
                continue;
            // In 4:2:0, two opaque pixels with u 200 over a sample of 100 give alpha 510 and u
            // 102000: (51000 + 102000 + 510) / 1020 = 150, halfway.
            uRow[cx] = static_cast<uint8_t>((uRow[cx] * (full - alpha) + u + full / 2) / full);
            vRow[cx] = static_cast<uint8_t>((vRow[cx] * (full - alpha) + v + full / 2) / full);
        }
    }
}

// Every pixel's index names a colour of the rect.
bool IsWellFormed(const SubpictureRect& rect)
{
    // An index is one byte, so 256 colours cover each value it can take and no index has to be
    // looked at.
    return rect.width > 0 && rect.height > 0 && rect.colours.size() >= 256 &&
           rect.indices.size() >= static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height);
}

} // namespace

HRESULT BlendSubpicture(const Subpicture& subpicture, AVFrame& frame)
{
    if (subpicture.rects.empty())
        return S_OK;
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    if (!IsBlendable(format))
        return S_FALSE;
    // Found out before the frame is made writable, so that a subpicture wholly off screen costs no
    // copy of the picture.
    bool visible = false;
    for (const SubpictureRect& rect : subpicture.rects)
        visible = visible || (rect.x < frame.width && rect.y < frame.height && rect.x + rect.width > 0 &&
                              rect.y + rect.height > 0);
    if (!visible)
        return S_OK;
    // This may move the frame to new buffers, so row pointers may only be taken after it.
    if (av_frame_make_writable(&frame) < 0)
        return E_OUTOFMEMORY;
    for (const SubpictureRect& rect : subpicture.rects) {
        const Clip clip = {std::max(rect.x, 0), std::max(rect.y, 0), std::min(rect.x + rect.width, frame.width),
                           std::min(rect.y + rect.height, frame.height)};
        if (clip.left >= clip.right || clip.top >= clip.bottom || !IsWellFormed(rect))
            continue;
        BlendLuma(rect, clip, frame);
        BlendChroma(rect, clip, format->log2_chroma_w, format->log2_chroma_h, frame);
    }
    return S_OK;
}

} // namespace Media
