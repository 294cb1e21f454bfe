#pragma once
// libswscale between decoded frames and DirectShow picture buffers, either
// way, with scaling when the sizes differ.

#include "Media/FFmpegHandles.h"
#include "Media/PictureLayout.h"
#include "Platform/Win32/HResult.h"

namespace Media {

class PictureConverter {
public:
    // flags: libswscale's kernel choice (SWS_BICUBIC, SWS_LANCZOS, ...).
    explicit PictureConverter(int flags = SWS_BICUBIC) : m_flags(flags) {}

    HRESULT FrameToBuffer(const AVFrame& frame, const PictureLayout& layout, BYTE* buffer, DWORD size);
    // frame must already carry its format, size and buffers (av_frame_get_buffer).
    HRESULT BufferToFrame(const PictureLayout& layout, const BYTE* buffer, DWORD size, AVFrame& frame);

private:
    struct Geometry {
        int sourceWidth;
        int sourceHeight;
        int sourceFormat;
        int targetWidth;
        int targetHeight;
        int targetFormat;
        bool operator==(const Geometry&) const = default;
    };

    HRESULT Prepare(const Geometry& geometry);
    HRESULT PrepareScratch(const Geometry& geometry);
    // paddedTarget: the target planes have room past each row's end, as
    // libavutil's frames do; a DirectShow buffer has none.
    HRESULT Convert(const Geometry& geometry, const uint8_t* const sourcePlanes[], const int sourceLineSizes[],
                    uint8_t* const targetPlanes[], const int targetLineSizes[], bool paddedTarget);

    int m_flags;
    ScalerPtr m_scaler;
    // What m_scaler was made for. libswscale keeps the full-range formats
    // under their plain names, so it could not tell a repeat by itself.
    Geometry m_prepared = {};
    // libswscale's vector code writes whole blocks of pixels, up to 32 bytes
    // past the end of a row whose width is not a multiple of 16: it scales
    // into this padded picture, which is then copied out row by row.
    FramePtr m_scratch;
};

} // namespace Media
