#pragma once
// The simple video deinterlacer: RGB32 pictures (FORMAT_VideoInfo2) whose
// second field is rebuilt from the first by averaging the lines above and
// below, so the combing of interlaced video goes away. The output type is
// the input type, marked progressive.

#include "Filters/Common/FilterModule.h"
#include "Platform/DirectShow/Base/TransformFilter.h"

inline constexpr CLSID CLSID_VxDeinterlacer = {
    0x6998F0F6, 0x7903, 0x493A, {0xA1, 0x8D, 0x7F, 0xA1, 0x69, 0x5E, 0xEC, 0xAA}};

class SimpleDeinterlacer final : public TransformFilter {
public:
    SimpleDeinterlacer();

protected:
    HRESULT CheckInputType(const MediaType& mt) override;
    HRESULT CheckTransform(const MediaType& in, const MediaType& out) override;
    HRESULT GetOutputType(int position, MediaType* mt) override;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;

private:
    ModuleObjectToken m_token;
};
