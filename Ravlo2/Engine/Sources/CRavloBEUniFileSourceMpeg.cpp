// The MPEG and FLV paths of the single-file source: file source, the
// container's demultiplexer, its fixed video decoder, and the audio part
// that both share.

#include "Ravlo2/Engine/Sources/CRavloBEUniFileSource.h"

#include "Platform/Com/ComApi.h"
#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/Sources/UniFileSourceClasses.h"

namespace {

// Asks the demultiplexer about each of its streams, as players do before
// they pick one; nothing changes in the graph.
void WalkSelectableStreams(IBaseFilter* demuxer)
{
    ComPtr<IAMStreamSelect> select;
    // A demultiplexer without this interface is simply left alone; the walk never makes the build
    // fail.
    if (FAILED(ComPtr<IBaseFilter>(demuxer).As(IID_IAMStreamSelect, &select)))
        return;
    DWORD count = 0;
    if (FAILED(select->Count(&count)))
        return;
    for (DWORD index = 0; index < count; ++index) {
        AM_MEDIA_TYPE* type = nullptr;
        DWORD flags = 0;
        LCID locale = 0;
        DWORD group = 0;
        WCHAR* name = nullptr;
        if (FAILED(select->Info(static_cast<LONG>(index), &type, &flags, &locale, &group, &name, nullptr, nullptr)))
            continue;
        // Info allocates the type and the name for its caller, so both must be freed for each
        // stream or they leak.
        if (type)
            DeleteMediaType(type);
        if (name)
            CoTaskMemFree(name);
    }
}

} // namespace

// Builds file source, demultiplexer and video decoder in that order. The demultiplexer stays in
// m_splitter, where BuildDemuxedAudioPart finds it. The decoder class is fixed by the caller, so
// one that cannot be added or connected fails the build without a second choice.
HRESULT CRavloBEUniFileSource::BuildDemuxedGraph(LPCWSTR path, REFCLSID demuxerClass, const WCHAR* demuxerName,
                                                 REFCLSID decoderClass, const WCHAR* decoderName, bool walkStreams)
{
    if (!m_graph || !Graph())
        return E_POINTER;
    if (m_state == RAVLO_BUILD_SECOND_PASS)
        return S_OK;
    ComPtr<IPin> readerOut;
    HRESULT hr = AddFileSource(path, &readerOut);
    if (FAILED(hr))
        return hr;
    hr = AddFilterAs(demuxerClass, demuxerName, &m_splitter);
    if (FAILED(hr))
        return hr;
    // Comes before the search for pins, because a demultiplexer learns from its input which
    // streams the file has.
    hr = ConnectToFilter(readerOut, m_splitter);
    if (FAILED(hr))
        return hr;
    if (walkStreams)
        WalkSelectableStreams(m_splitter);

    ComPtr<IPin> videoPin;
    // Without a video pin no decoder is added, and the build continues as sound only.
    if (SUCCEEDED(GetOutputPinWithMediaType(m_splitter, 0, MEDIATYPE_Video, nullptr, &videoPin))) {
        ComPtr<IBaseFilter> decoder;
        hr = AddFilterAs(decoderClass, decoderName, &decoder);
        if (FAILED(hr))
            return hr;
        ComPtr<IPin> decoded;
        hr = ConnectThrough(videoPin, decoder, &decoded);
        if (FAILED(hr))
            return hr;
        SetAspectRatioFromPin(decoded);
        hr = RegisterPin(decoded);
        if (FAILED(hr))
            return hr;
    }
    return FinishVideoPart();
}

HRESULT CRavloBEUniFileSource::BuildMpegGraph(LPCWSTR path, bool mpeg2)
{
    // Both MPEG kinds use the same demultiplexer and decoder classes; mpeg2 changes nothing but
    // the names the filters get in the graph.
    return BuildDemuxedGraph(path, UniFileClasses::MpegDemuxer, mpeg2 ? u"MS MMSPLITTER" : u"MS MPEG1 Splitter",
                             UniFileClasses::MpegVideoDecoder,
                             mpeg2 ? u"VX MPEG Video Decoder" : u"MS MPEG1 Decoder", true);
}

HRESULT CRavloBEUniFileSource::BuildFlvGraph(LPCWSTR path)
{
    return BuildDemuxedGraph(path, UniFileClasses::FlashDemuxer, u"Flash Demuxer", UniFileClasses::FlvVideoDecoder,
                             u"FLV Decoder", false);
}

// Every audio pin goes through a decoder here; PCM is not singled out as in the other audio parts.
HRESULT CRavloBEUniFileSource::BuildDemuxedAudioPart(bool prepareDecoder)
{
    ComPtr<IPin> audioPin;
    if (!m_splitter || FAILED(GetOutputPinWithMediaType(m_splitter, 0, MEDIATYPE_Audio, nullptr, &audioPin)))
        return S_OK;
    ComPtr<IPin> videoPin;
    // The video pin itself is not used; its presence only selects how the audio decoder is
    // obtained.
    const bool hasVideo = SUCCEEDED(GetOutputPinWithMediaType(m_splitter, 0, MEDIATYPE_Video, nullptr, &videoPin));

    ComPtr<IBaseFilter> decoder;
    HRESULT hr = S_OK;
    if (!hasVideo) {
        hr = AddFilterAs(UniFileClasses::AcmWrapper, u"MP3 AudioDec", &decoder);
        if (FAILED(hr))
            return hr;
    } else {
        // Despite its name, this call supplies a decoder that still has to be added below and
        // connected further down.
        hr = ConnectAudioOutput(&decoder, audioPin);
        if (FAILED(hr))
            return hr;
        hr = AddCreatedFilter(decoder, u"Mpeg decoder");
        if (FAILED(hr))
            return hr;
    }
    // Runs while the decoder is still unconnected, and its result does not affect the build.
    if (prepareDecoder)
        PrepareFilter(decoder, 0);
    ComPtr<IPin> decoded;
    hr = ConnectThrough(audioPin, decoder, &decoded);
    if (FAILED(hr))
        return hr;
    return RegisterPin(decoded);
}
