#include "Filters/ZRV5VideoResizer/VideoResizer.h"

#include "Filters/ZRV5VideoResizer/PictureCanvas.h"
#include "Media/DecodedTypes.h"
#include "Platform/DirectShow/Base/BufferRequest.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

constexpr INT MAX_SIZE = 16384;

bool IsVideoInfo(const AM_MEDIA_TYPE& mt)
{
    return (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER)) ||
           (mt.formattype == FORMAT_VideoInfo2 && mt.cbFormat >= sizeof(VIDEOINFOHEADER2));
}

REFERENCE_TIME TimePerFrameOf(const AM_MEDIA_TYPE& mt)
{
    static_assert(offsetof(VIDEOINFOHEADER, AvgTimePerFrame) == offsetof(VIDEOINFOHEADER2, AvgTimePerFrame));
    return IsVideoInfo(mt) ? reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->AvgTimePerFrame : 0;
}

Resizer::PictureFrame SourceFrame(const MediaType& input)
{
    Resizer::PictureFrame frame;
    Media::PictureLayout layout;
    if (FAILED(Media::LayoutFromMediaType(input, &layout)))
        return frame;
    frame.width = layout.width;
    frame.height = layout.height;
    if (input.formattype == FORMAT_VideoInfo2)
        if (const auto* info = input.FormatAs<VIDEOINFOHEADER2>();
            info && info->dwPictAspectRatioX > 0 && info->dwPictAspectRatioY > 0 &&
            info->dwPictAspectRatioX <= INT_MAX && info->dwPictAspectRatioY <= INT_MAX)
            frame.displayAspect = {static_cast<int>(info->dwPictAspectRatioX),
                                   static_cast<int>(info->dwPictAspectRatioY)};
    return frame;
}

AVRational AspectOfCode(INT code)
{
    switch (code) {
    case RESIZER_ASPECT_4_3:
        return {4, 3};
    case RESIZER_ASPECT_16_9:
        return {16, 9};
    case RESIZER_ASPECT_221_100:
        return {221, 100};
    default:
        return {0, 1};
    }
}

// The part of the input a piece shows, handed to libswscale in place.
AVFrame PartFrame(const Media::PictureLayout& layout, const BYTE* picture, const Resizer::PixelRect& rect)
{
    AVFrame part = {};
    Resizer::PartPlanes(layout, picture, rect, part.data, part.linesize);
    part.width = rect.width;
    part.height = rect.height;
    part.format = Media::PixelFormatOf(layout.format);
    return part;
}

bool SameLayout(const Media::PictureLayout& a, const Media::PictureLayout& b)
{
    return a.format == b.format && a.width == b.width && a.height == b.height && a.stride == b.stride &&
           a.topDown == b.topDown;
}

int ScalerFlags(INT enhanceMode)
{
    switch (enhanceMode) {
    case RESIZER_ENHANCE_BICUBIC:
        return SWS_BICUBIC;
    case RESIZER_ENHANCE_NEAREST:
        return SWS_POINT;
    case RESIZER_ENHANCE_SPLINE16:
        return SWS_SPLINE;
    case RESIZER_ENHANCE_SPLINE32:
        return SWS_SPLINE | SWS_ACCURATE_RND;
    case RESIZER_ENHANCE_LANCZOS3:
        return SWS_LANCZOS;
    case RESIZER_ENHANCE_BALANCED:
        return SWS_BILINEAR;
    case RESIZER_ENHANCE_BEST:
        return SWS_LANCZOS | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP;
    case RESIZER_ENHANCE_ODU:
        return SWS_GAUSS;
    default:
        return SWS_FAST_BILINEAR;
    }
}

} // namespace

VideoResizer::VideoResizer() : TransformFilter(CLSID_VxVideoResizer, Mode::Copy)
{
}

STDMETHODIMP VideoResizer::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IVideoResizer) {
        *ppv = static_cast<IVideoResizer*>(this);
        AddRef();
        return S_OK;
    }
    if (ppv && riid == IID_IVideoResizerAspect) {
        *ppv = static_cast<IVideoResizerAspect*>(this);
        AddRef();
        return S_OK;
    }
    return FilterBase::QueryInterface(riid, ppv);
}

HRESULT VideoResizer::Change(const std::function<void(Settings&)>& change)
{
    std::lock_guard lock(Lock());
    Settings changed = m_settings;
    change(changed);
    if (changed == m_settings)
        return S_OK;
    if (Output()->IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    m_settings = changed;
    Output()->MediaTypesChanged();
    return S_OK;
}

STDMETHODIMP VideoResizer::SetEnhanceMode(INT mode)
{
    if (mode < RESIZER_ENHANCE_FAST || mode > RESIZER_ENHANCE_ODU)
        return E_INVALIDARG;
    return Change([mode](Settings& s) { s.enhanceMode = mode; });
}

STDMETHODIMP VideoResizer::SetResizeMode(INT mode)
{
    if (mode < RESIZER_MODE_STRETCH || mode > RESIZER_MODE_PAN_SCAN)
        return E_INVALIDARG;
    return Change([mode](Settings& s) { s.resizeMode = mode; });
}

STDMETHODIMP VideoResizer::SetOutputSize(INT width, INT height)
{
    if (width < 0 || height < 0 || width > MAX_SIZE || height > MAX_SIZE)
        return E_INVALIDARG;
    return Change([width, height](Settings& s) {
        s.width = width;
        s.height = height;
    });
}

STDMETHODIMP VideoResizer::SetResizing(INT on)
{
    if (on != 0 && on != 1)
        return E_INVALIDARG;
    return Change([on](Settings& s) { s.resizing = on == 1; });
}

STDMETHODIMP VideoResizer::SetMpegAspectCode(INT code)
{
    if (code != RESIZER_ASPECT_SQUARE && code != RESIZER_ASPECT_4_3 && code != RESIZER_ASPECT_16_9 &&
        code != RESIZER_ASPECT_221_100)
        return E_INVALIDARG;
    return Change([code](Settings& s) { s.aspectCode = code; });
}

#define RESIZER_RESERVED(n)                                                                                            \
    STDMETHODIMP VideoResizer::Reserved##n()                                                                           \
    {                                                                                                                  \
        return E_NOTIMPL;                                                                                              \
    }
RESIZER_RESERVED(3)
RESIZER_RESERVED(4)
RESIZER_RESERVED(5)
RESIZER_RESERVED(6)
RESIZER_RESERVED(7)
RESIZER_RESERVED(8)
RESIZER_RESERVED(9)
RESIZER_RESERVED(10)
RESIZER_RESERVED(11)
RESIZER_RESERVED(12)
RESIZER_RESERVED(13)
RESIZER_RESERVED(14)
RESIZER_RESERVED(15)
RESIZER_RESERVED(16)
RESIZER_RESERVED(17)
RESIZER_RESERVED(18)
RESIZER_RESERVED(19)
RESIZER_RESERVED(20)
RESIZER_RESERVED(21)
RESIZER_RESERVED(22)
RESIZER_RESERVED(23)
RESIZER_RESERVED(24)
#undef RESIZER_RESERVED

Resizer::PictureFrame VideoResizer::TargetFrame(const MediaType& input) const
{
    const Resizer::PictureFrame source = SourceFrame(input);
    if (!m_settings.resizing)
        return source;
    Resizer::PictureFrame target;
    target.width = m_settings.width > 0 ? m_settings.width : source.width;
    target.height = m_settings.height > 0 ? m_settings.height : source.height;
    target.displayAspect = AspectOfCode(m_settings.aspectCode);
    return target;
}

HRESULT VideoResizer::CheckInputType(const MediaType& mt)
{
    Media::PictureLayout layout;
    if (mt.majortype != MEDIATYPE_Video || !IsVideoInfo(mt) || FAILED(Media::LayoutFromMediaType(mt, &layout)) ||
        Media::ImageSize(layout) == 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT VideoResizer::CheckTransform(const MediaType& in, const MediaType& out)
{
    Media::PictureLayout layout;
    if (out.majortype != MEDIATYPE_Video || out.subtype != in.subtype || !IsVideoInfo(out) ||
        FAILED(Media::LayoutFromMediaType(out, &layout)) || Media::ImageSize(layout) == 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    std::lock_guard lock(Lock());
    const Resizer::PictureFrame target = TargetFrame(in);
    return layout.width == target.width && layout.height == target.height ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT VideoResizer::GetOutputType(int position, MediaType* mt)
{
    if (position > 1)
        return VFW_S_NO_MORE_ITEMS;
    const MediaType& input = Input()->CurrentMediaType();
    Media::PictureFormat format;
    if (!Media::PictureFormatOf(input.subtype, &format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    Media::PictureDescription picture;
    {
        std::lock_guard lock(Lock());
        const Resizer::PictureFrame target = TargetFrame(input);
        picture.width = target.width;
        picture.height = target.height;
        picture.displayAspect = target.displayAspect;
    }
    picture.timePerFrame = TimePerFrameOf(input);
    // The input's kind of format block first.
    const bool inputIsVideoInfo2 = input.formattype == FORMAT_VideoInfo2;
    return Media::MakePictureType(format, picture, position == 0 ? inputIsVideoInfo2 : !inputIsVideoInfo2, mt);
}

HRESULT VideoResizer::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    Media::PictureLayout layout;
    const HRESULT hr = Media::LayoutFromMediaType(Output()->CurrentMediaType(), &layout);
    if (FAILED(hr))
        return hr;
    return RequestBuffers(allocator, *request, 1, static_cast<LONG>(Media::ImageSize(layout)));
}

HRESULT VideoResizer::OnActive()
{
    const MediaType& input = Input()->CurrentMediaType();
    m_plan = Resizer::PlanResize(SourceFrame(input), TargetFrame(input), m_settings.resizeMode);
    m_unchangedSize = 0;
    Media::PictureLayout from;
    Media::PictureLayout to;
    if (m_plan.count == 1 && !m_plan.background &&
        SUCCEEDED(Media::LayoutFromMediaType(input, &from)) &&
        SUCCEEDED(Media::LayoutFromMediaType(Output()->CurrentMediaType(), &to)) && SameLayout(from, to) &&
        m_plan.pieces[0].source == Resizer::PixelRect{0, 0, from.width, from.height} &&
        m_plan.pieces[0].target == Resizer::PixelRect{0, 0, to.width, to.height})
        m_unchangedSize = Media::ImageSize(to);
    for (int i = 0; i < m_plan.count; ++i) {
        m_converters[i].reset(new (std::nothrow) Media::PictureConverter(ScalerFlags(m_settings.enhanceMode)));
        if (!m_converters[i])
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

bool VideoResizer::PassesOn(IMediaSample* in)
{
    if (m_unchangedSize == 0 || in->GetActualDataLength() < static_cast<LONG>(m_unchangedSize))
        return false;
    // A sample that brings a type of its own is left to Transform.
    AM_MEDIA_TYPE* type = nullptr;
    if (in->GetMediaType(&type) == S_OK) {
        DeleteMediaType(type);
        return false;
    }
    return true;
}

HRESULT VideoResizer::Transform(IMediaSample* in, IMediaSample* out)
{
    Media::PictureLayout from;
    Media::PictureLayout to;
    HRESULT hr = Media::LayoutFromMediaType(Input()->CurrentMediaType(), &from);
    if (SUCCEEDED(hr))
        hr = Media::LayoutFromMediaType(Output()->CurrentMediaType(), &to);
    if (FAILED(hr))
        return hr;
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    if (FAILED(in->GetPointer(&source)) || FAILED(out->GetPointer(&target)))
        return E_POINTER;
    const DWORD targetSize = Media::ImageSize(to);
    if (static_cast<DWORD>(in->GetActualDataLength()) < Media::ImageSize(from) ||
        static_cast<DWORD>(out->GetSize()) < targetSize)
        return VFW_E_BUFFER_UNDERFLOW;

    const Resizer::ResizePiece& first = m_plan.pieces[0];
    if (m_plan.count == 1 && first.target == Resizer::PixelRect{0, 0, to.width, to.height}) {
        AVFrame part = PartFrame(from, source, first.source);
        hr = m_converters[0]->FrameToBuffer(part, to, target, targetSize);
    } else {
        if (m_plan.background)
            Resizer::FillBlack(to, target);
        for (int i = 0; i < m_plan.count && SUCCEEDED(hr); ++i) {
            const Resizer::ResizePiece& piece = m_plan.pieces[i];
            AVFrame part = PartFrame(from, source, piece.source);
            const Media::PictureLayout partLayout =
                Media::MakeLayout(to.format, piece.target.width, piece.target.height);
            m_part.resize(Media::ImageSize(partLayout));
            hr = m_converters[i]->FrameToBuffer(part, partLayout, m_part.data(),
                                                static_cast<DWORD>(m_part.size()));
            if (SUCCEEDED(hr))
                Resizer::Place(partLayout, m_part.data(), to, target, piece.target.x, piece.target.y);
        }
    }
    if (FAILED(hr))
        return hr;
    out->SetActualDataLength(static_cast<LONG>(targetSize));
    return S_OK;
}
