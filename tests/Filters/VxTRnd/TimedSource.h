#pragma once
// A push source with one output of a given media type: frame n spans
// [n * FrameLength, (n + 1) * FrameLength).

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/SourceStreamPin.h"

namespace trndtest {

inline constexpr CLSID CLSID_TimedSource = {0x5C0E21B4, 0x7A43, 0x4F60, {0x9E, 0x12, 0x33, 0x8D, 0x41, 0x0B, 0x7E, 0x01}};
inline constexpr REFERENCE_TIME FrameLength = 400'000;

class TimedPin final : public SourceStreamPin {
public:
    TimedPin(FilterBase* filter, const MediaType& type, LONG frames);

    HRESULT CheckMediaType(const MediaType& mt) override;
    HRESULT GetMediaType(int position, MediaType* mt) override;

protected:
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnSeek(REFERENCE_TIME start) override;

private:
    const MediaType m_type;
    const LONG m_frames;
    LONG m_next = 0;
};

class TimedSource final : public FilterBase {
public:
    TimedSource(const MediaType& type, LONG frames);
};

} // namespace trndtest
