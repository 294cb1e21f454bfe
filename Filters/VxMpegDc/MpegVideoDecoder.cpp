#include "Filters/VxMpegDc/MpegVideoDecoder.h"

#include "Media/Filters/SubpictureMediaType.h"
#include "Platform/DirectShow/Base/SampleBytes.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

class MpegVideoDecoder::SubpictureInput final : public InputPin {
public:
    SubpictureInput(FilterBase* filter, Media::SubpictureMixer* mixer) : InputPin(filter, u"Subpicture"), m_mixer(mixer)
    {
    }

    HRESULT CheckMediaType(const MediaType& mt) override
    {
        return Media::IsSubpictureType(mt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    // Receive only decodes into the mixer's store, which drops its oldest
    // when full: the splitter may call it from its reading thread, so that a
    // subpicture reaches the mixer before the pictures read after it.
    STDMETHODIMP ReceiveCanBlock() override { return S_FALSE; }

protected:
    HRESULT OnReceive(IMediaSample* sample) override
    {
        const BYTE* data = nullptr;
        LONG size = 0;
        const HRESULT hr = SampleBytes(sample, &data, &size);
        if (FAILED(hr))
            return hr;
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        const HRESULT timed = sample->GetTime(&start, &stop);
        const bool hasTime = timed == S_OK || timed == VFW_S_NO_STOP_TIME;
        return m_mixer->Receive(data, size, hasTime ? &start : nullptr);
    }
    // Both ends, so that a packet still on its way when the flush began
    // does not survive it.
    HRESULT OnBeginFlush() override
    {
        m_mixer->Flush();
        return S_OK;
    }
    HRESULT OnEndFlush() override
    {
        m_mixer->Flush();
        return S_OK;
    }

private:
    Media::SubpictureMixer* const m_mixer;
};

MpegVideoDecoder::MpegVideoDecoder()
    : DecoderFilter(CLSID_VxMpegVideoDecoder, {{AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO}})
{
    m_subpicture = AddPin(std::make_unique<SubpictureInput>(this, &m_mixer));
}

HRESULT MpegVideoDecoder::OnActive()
{
    if (m_subpicture->IsConnected()) {
        const HRESULT hr = m_mixer.Start(m_subpicture->CurrentMediaType());
        if (FAILED(hr))
            return hr;
    }
    return DecoderFilter::OnActive();
}

void MpegVideoDecoder::OnInactive()
{
    DecoderFilter::OnInactive();
    m_mixer.Stop();
}
