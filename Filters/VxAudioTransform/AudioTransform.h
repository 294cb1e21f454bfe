#pragma once
// "Audio format transformation filter.": 8- or 16-bit PCM in, 16-bit PCM
// out at the output type's rate and channel count (libswresample resamples
// and remixes). Until an output type is set or connected the output offers
// 16-bit PCM at the input's rate and channels. Output times count samples
// from the first input time after each start, flush or new segment.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxAudioTransform/AudioTransformConfig.h"
#include "Filters/VxAudioTransform/PcmFormat.h"
#include "Media/AudioConverter.h"
#include "Platform/DirectShow/Base/TransformFilter.h"

#include <memory>
#include <mutex>
#include <vector>

class AudioTransform final : public TransformFilter, public IAudioTransformOutput {
public:
    AudioTransform();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP Reserved3() override;
    STDMETHODIMP SetOutputType(AM_MEDIA_TYPE* type) override;

protected:
    HRESULT CheckInputType(const MediaType& mt) override;
    HRESULT CheckTransform(const MediaType& in, const MediaType& out) override;
    HRESULT GetOutputType(int position, MediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT TransformInPlace(IMediaSample* sample) override;
    HRESULT EndOfInputStream() override;
    HRESULT EndInputFlush() override;
    HRESULT InputNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    HRESULT OnActive() override;

private:
    HRESULT Restart();
    // Sends the converted samples in buffers of the output allocator.
    HRESULT DeliverConverted();

    // Set while the output is unconnected, under the filter lock.
    MediaType m_outputType;

    // Streaming state, on the upstream thread.
    std::mutex m_streamLock;
    PcmFormat m_input;
    PcmFormat m_output;
    std::unique_ptr<Media::AudioConverter> m_converter;
    std::vector<BYTE> m_converted;
    bool m_anchored = false;
    REFERENCE_TIME m_anchor = 0;
    LONGLONG m_samplesSent = 0;
    HRESULT m_deliveryResult = S_OK;
    ModuleObjectToken m_token;
};
