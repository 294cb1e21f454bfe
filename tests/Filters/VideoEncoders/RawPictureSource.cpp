/*
 * Serves planar 4:2:0 pictures held in memory as a DirectShow source with one output pin. The pin
 * fixes its single media type and its duration when it is built, and connects with that type
 * alone. While streaming, FillBuffer converts the picture at m_next into the sample, stamps its
 * time and moves on; OnSeek repositions m_next. The pictures are held by reference and read during
 * streaming, so they must stay alive and unchanged.
 */
#include "RawPictureSource.h"

#include "Media/DecodedTypes.h"
#include "Media/PictureConverter.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>

namespace VideoEncoderTest {

namespace {

constexpr CLSID CLSID_RawPictureSource = {0x7D1F6A52, 0x3C8B, 0x4E07, {0x9A, 0x44, 0x51, 0x0C, 0x2E, 0x8B, 0x61, 0x3D}};

} // namespace

RawPicturePin::RawPicturePin(FilterBase* filter, const RawPictures& pictures, Media::PictureFormat format,
                             bool videoInfo2)
    : SourceStreamPin(filter, u"Out"), m_pictures(pictures),
      m_layout(Media::MakeLayout(format, pictures.width, pictures.height))
{
    Media::PictureDescription picture;
    picture.width = pictures.width;
    picture.height = pictures.height;
    picture.timePerFrame = pictures.frameLength;
    Media::MakePictureType(format, picture, videoInfo2, &m_type);
    SetDuration(pictures.FrameCount() * pictures.frameLength);
}

HRESULT RawPicturePin::CheckMediaType(const MediaType& mt)
{
    // An exact match keeps the connection from settling on another format or format block than the
    // one the test asked for.
    return mt.Equals(m_type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT RawPicturePin::GetMediaType(int position, MediaType* mt)
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    return mt->Set(m_type);
}

HRESULT RawPicturePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    ALLOCATOR_PROPERTIES wanted = *request;
    // The request is only ever raised, so larger wishes from the other side are kept.
    wanted.cBuffers = std::max<LONG>(wanted.cBuffers, 2);
    wanted.cbAlign = std::max<LONG>(wanted.cbAlign, 1);
    wanted.cbBuffer = std::max<LONG>(wanted.cbBuffer, static_cast<LONG>(Media::ImageSize(m_layout)));
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(&wanted, &actual);
}

HRESULT RawPicturePin::OnSeek(REFERENCE_TIME start)
{
    // Rounds up to the first picture that starts at or after the seek point: with 400,000 units a
    // picture, 400,000 gives 1 and 400,001 gives 2. frameLength must not be zero.
    m_next = static_cast<int>((start + m_pictures.frameLength - 1) / m_pictures.frameLength);
    return S_OK;
}

HRESULT RawPicturePin::FillBuffer(IMediaSample* sample)
{
    if (m_next >= m_pictures.FrameCount())
        return S_FALSE;
    const int width = m_pictures.width;
    const int height = m_pictures.height;
    BYTE* frameData = const_cast<BYTE*>(m_pictures.data.data()) + m_next * m_pictures.FrameBytes();
    AVFrame frame = {};
    frame.format = AV_PIX_FMT_YUV420P;
    frame.width = width;
    frame.height = height;
    frame.data[0] = frameData;
    // The planes lie back to back without row padding: at 320 x 240, U begins at 76,800 and V at
    // 96,000. Width and height must be even.
    frame.data[1] = frameData + width * height;
    frame.data[2] = frame.data[1] + width * height / 4;
    frame.linesize[0] = width;
    frame.linesize[1] = width / 2;
    frame.linesize[2] = width / 2;
    BYTE* buffer = nullptr;
    HRESULT hr = sample->GetPointer(&buffer);
    if (FAILED(hr))
        return hr;
    Media::PictureConverter converter;
    hr = converter.FrameToBuffer(frame, m_layout, buffer, static_cast<DWORD>(sample->GetSize()));
    if (FAILED(hr))
        return hr;
    // The allocator's buffer may be larger than the picture, so the used length is stated.
    sample->SetActualDataLength(static_cast<LONG>(Media::ImageSize(m_layout)));
    REFERENCE_TIME start = m_next * m_pictures.frameLength;
    REFERENCE_TIME stop = start + m_pictures.frameLength;
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    ++m_next;
    return S_OK;
}

RawPictureSource::RawPictureSource(const RawPictures& pictures, Media::PictureFormat format, bool videoInfo2)
    : FilterBase(CLSID_RawPictureSource)
{
    m_pin = AddPin(std::make_unique<RawPicturePin>(this, pictures, format, videoInfo2));
}

} // namespace VideoEncoderTest
