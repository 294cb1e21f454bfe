#pragma once
// A push source of uncompressed pictures: the frames of a raw 4:2:0 file
// offered in one picture format and format block, frame n spanning
// [n, n + 1) frame lengths.

#include "Media/PictureLayout.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/SourceStreamPin.h"

#include <string>
#include <vector>

namespace VideoEncoderTest {

struct RawPictures {
    int width = 0;
    int height = 0;
    REFERENCE_TIME frameLength = 400'000;
    // Planar 4:2:0 frames (Y, U, V) one after the other.
    std::vector<BYTE> data;

    size_t FrameBytes() const { return static_cast<size_t>(width) * height * 3 / 2; }
    int FrameCount() const { return FrameBytes() ? static_cast<int>(data.size() / FrameBytes()) : 0; }
};

class RawPicturePin final : public SourceStreamPin {
public:
    RawPicturePin(FilterBase* filter, const RawPictures& pictures, Media::PictureFormat format, bool videoInfo2);

    HRESULT CheckMediaType(const MediaType& mt) override;
    HRESULT GetMediaType(int position, MediaType* mt) override;
    const MediaType& OfferedType() const { return m_type; }

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnSeek(REFERENCE_TIME start) override;

private:
    const RawPictures& m_pictures;
    Media::PictureLayout m_layout;
    MediaType m_type;
    int m_next = 0;
};

class RawPictureSource final : public FilterBase {
public:
    // pictures must outlive the filter.
    RawPictureSource(const RawPictures& pictures, Media::PictureFormat format, bool videoInfo2);
    RawPicturePin* Pin() const { return m_pin; }

private:
    RawPicturePin* m_pin;
};

} // namespace VideoEncoderTest
