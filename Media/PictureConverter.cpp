#include "Media/PictureConverter.h"

namespace Media {

HRESULT PictureConverter::Prepare(int sourceWidth, int sourceHeight, int sourceFormat, int targetWidth,
                                  int targetHeight, int targetFormat)
{
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return E_INVALIDARG;
    SwsContext* scaler = sws_getCachedContext(scaler_.release(), sourceWidth, sourceHeight,
                                              static_cast<AVPixelFormat>(sourceFormat), targetWidth, targetHeight,
                                              static_cast<AVPixelFormat>(targetFormat), flags_, nullptr, nullptr,
                                              nullptr);
    scaler_.reset(scaler);
    return scaler ? S_OK : E_INVALIDARG;
}

HRESULT PictureConverter::FrameToBuffer(const AVFrame& frame, const PictureLayout& layout, BYTE* buffer, DWORD size)
{
    if (!buffer)
        return E_POINTER;
    const DWORD needed = ImageSize(layout);
    if (needed == 0 || size < needed)
        return E_INVALIDARG;
    HRESULT hr = Prepare(frame.width, frame.height, frame.format, layout.width, layout.height,
                         PixelFormatOf(layout.format));
    if (FAILED(hr))
        return hr;
    uint8_t* planes[4];
    int lineSizes[4];
    PlanesOf(layout, buffer, planes, lineSizes);
    const int rows = sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, planes, lineSizes);
    return rows > 0 ? S_OK : E_FAIL;
}

HRESULT PictureConverter::BufferToFrame(const PictureLayout& layout, const BYTE* buffer, DWORD size, AVFrame& frame)
{
    if (!buffer)
        return E_POINTER;
    const DWORD needed = ImageSize(layout);
    if (needed == 0 || size < needed || !frame.data[0])
        return E_INVALIDARG;
    HRESULT hr = Prepare(layout.width, layout.height, PixelFormatOf(layout.format), frame.width, frame.height,
                         frame.format);
    if (FAILED(hr))
        return hr;
    uint8_t* planes[4];
    int lineSizes[4];
    // libswscale only reads the source planes.
    PlanesOf(layout, const_cast<BYTE*>(buffer), planes, lineSizes);
    const int rows = sws_scale(scaler_.get(), planes, lineSizes, 0, layout.height, frame.data, frame.linesize);
    return rows > 0 ? S_OK : E_FAIL;
}

} // namespace Media
