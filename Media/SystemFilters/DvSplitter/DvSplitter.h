#pragma once
// The DV splitter: the picture and sound of DV on a video pin and an audio
// pin. From a file reader it reads raw DV itself; from an AVI splitter's
// interleaved pin it takes each pushed frame apart as it arrives, and its
// pins seek through the AVI splitter.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/SplitterFilter.h"
#include "Platform/DirectShow/Base/SeekingPassThrough.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <memory>

inline constexpr CLSID CLSID_DVSplitter = {0x4EB31670, 0x9FC6, 0x11CF, {0xAF, 0x6E, 0x00, 0xAA, 0x00, 0xB6, 0x7A, 0x42}};

class DvSplitterInputPin;

class DvSplitter final : public Media::SplitterFilter {
public:
    DvSplitter();
    ~DvSplitter() override;

    // For the input pin connected to interleaved frames.
    HRESULT OpenInterleaved(const DVINFO& info, IPin* upstream);
    void CloseSource();
    HRESULT ReceiveFrame(IMediaSample* sample);
    HRESULT ForwardEndOfStream();
    HRESULT ForwardFlush(bool begin);
    HRESULT ForwardNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;
    void GetPositions(LONGLONG* current, LONGLONG* stop) override;
    REFERENCE_TIME CurrentPosition() override;
    double Rate() override;
    HRESULT SetRate(double rate) override;

protected:
    bool AcceptsContainer(Media::ContainerKind kind) const override { return kind == Media::ContainerKind::Dv; }
    bool VideoPinsFirst() const override { return true; }

private:
    HRESULT DeliverSound(const BYTE* frame, LONG size, IMediaSample* sample);

    DvSplitterInputPin* m_input;
    // Set while the input takes interleaved frames.
    std::unique_ptr<SeekingPassThrough> m_upstream;
    Media::SplitterOutputPin* m_videoPin = nullptr;
    Media::SplitterOutputPin* m_audioPin = nullptr;
    int m_sampleRate = 0;
    ModuleObjectToken m_token;
};
