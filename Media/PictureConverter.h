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
    explicit PictureConverter(int flags = SWS_BICUBIC) : flags_(flags) {}

    HRESULT FrameToBuffer(const AVFrame& frame, const PictureLayout& layout, BYTE* buffer, DWORD size);
    // frame must already carry its format, size and buffers (av_frame_get_buffer).
    HRESULT BufferToFrame(const PictureLayout& layout, const BYTE* buffer, DWORD size, AVFrame& frame);

private:
    HRESULT Prepare(int sourceWidth, int sourceHeight, int sourceFormat, int targetWidth, int targetHeight,
                    int targetFormat);

    int flags_;
    ScalerPtr scaler_;
};

} // namespace Media
