// The ASF path of the single-file source: the ASF reader parses the file
// itself; the video decoder follows the video subtype, the audio decoder
// the wave format tag.

#include "Ravlo2/Engine/Sources/CRavloBEUniFileSource.h"

#include "Platform/DirectShow/Base/MediaType.h"
#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/Sources/UniFileSourceClasses.h"
#include "Ravlo2/Engine/Sources/Zrv5FileDecoderSetup.h"

namespace {

// Builds the whole subtype GUID for a FOURCC. A test against it is stricter than one against Data1
// alone, which ignores the other twelve bytes; CreateAsfVideoDecoder uses both kinds.
constexpr GUID FourCCSubtype(char a, char b, char c, char d) { return MediaSubtypeFromFourCC(MAKEFOURCC(a, b, c, d)); }

// The tags that BuildAsfAudioPart sends to the WMA decoder DMO; another tag that is not PCM goes
// to the decoder search.
bool IsWmaTag(WORD tag) { return tag == 0x161 || tag == 0x162 || tag == 0x163; }

} // namespace

// The branches run from top to bottom and the first match decides. On success the decoder is
// already in the graph but not connected, which BuildAsfGraph does next. An unlisted subtype gives
// E_FAIL and so ends the ASF build.
HRESULT CRavloBEUniFileSource::CreateAsfVideoDecoder(const AM_MEDIA_TYPE& type, IBaseFilter** decoder)
{
    // Data1 of a FOURCC subtype holds the four characters with the first in the lowest byte:
    // 'M','P','4','2' is 0x3234504D. Case changes the value, so both spellings are tested below.
    const DWORD code = type.subtype.Data1;
    if (type.subtype == FourCCSubtype('M', 'P', '4', '3') || code == MAKEFOURCC('m', 'p', '4', '3')) {
        const HRESULT hr = CreateDMOWrapperFilter(UniFileClasses::Mpeg43DecoderDmo,
                                                  UniFileClasses::VideoDecoderDmoCategory, decoder);
        // A DMO wrapper is created outside the graph wrapper, so it has to be added in a second
        // step, which also enters it in the filter list.
        return FAILED(hr) ? hr : AddCreatedFilter(*decoder, u"Mpeg43 DMO Video Decoder");
    }
    if (code == MAKEFOURCC('M', 'P', '4', '2') || code == MAKEFOURCC('m', 'p', '4', '2') ||
        code == MAKEFOURCC('M', 'P', 'G', '4') || code == MAKEFOURCC('m', 'p', 'g', '4')) {
        const HRESULT hr =
            CreateDMOWrapperFilter(UniFileClasses::Mpeg4DecoderDmo, UniFileClasses::VideoDecoderDmoCategory, decoder);
        return FAILED(hr) ? hr : AddCreatedFilter(*decoder, u"Mpeg43 DMO Video Decoder");
    }
    if (type.subtype == FourCCSubtype('W', 'M', 'V', '3') || type.subtype == FourCCSubtype('W', 'M', 'V', '1') ||
        type.subtype == FourCCSubtype('W', 'M', 'V', '2') || type.subtype == FourCCSubtype('W', 'M', 'V', 'P')) {
        const HRESULT hr =
            CreateDMOWrapperFilter(UniFileClasses::WmvDecoderDmo, UniFileClasses::VideoDecoderDmoCategory, decoder);
        return FAILED(hr) ? hr : AddCreatedFilter(*decoder, u"WMF Video Decoder");
    }
    if (IsMpeg4Part2FourCC(code) == S_OK && type.subtype == FourCCSubtype('M', 'P', '4', 'S')) {
        if (!type.pbFormat)
            return E_POINTER;
        // The format is checked before the filter is added, so a type without video information
        // leaves nothing behind in the graph.
        if (type.formattype != FORMAT_VideoInfo && type.formattype != FORMAT_VideoInfo2)
            return E_FAIL;
        const HRESULT hr = AddFilterAs(UniFileClasses::Zrv5VideoDecoder, u"ZRV5 Video Decoder", decoder);
        // A refused set-up is an error here, whereas AddAviVideoDecoder carries on with the same
        // decoder's defaults.
        return FAILED(hr) ? hr : ConfigureZrv5FileDecoder(*decoder);
    }
    return E_FAIL;
}

HRESULT CRavloBEUniFileSource::BuildAsfGraph(LPCWSTR path)
{
    if (!m_graph || !Graph())
        return E_POINTER;
    // Returns before anything is added, so m_splitter and the graph stay as they were for the
    // audio part.
    if (m_state == RAVLO_BUILD_SECOND_PASS)
        return S_OK;
    HRESULT hr = AddLoadedSource(UniFileClasses::AsfReader, u"WMF Reader", path, &m_splitter);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> videoPin;
    // A file without a video pin is no error: the block is skipped and the build goes on to
    // FinishVideoPart.
    if (SUCCEEDED(GetOutputPinWithMediaType(m_splitter, 0, MEDIATYPE_Video, nullptr, &videoPin))) {
        MediaType type;
        hr = GetFirstPinMediaType(videoPin, &type);
        if (FAILED(hr))
            return hr;
        ComPtr<IBaseFilter> decoder;
        hr = CreateAsfVideoDecoder(type, &decoder);
        if (FAILED(hr))
            return hr;
        ComPtr<IPin> input;
        hr = GetInputPin(decoder, 0, &input);
        if (FAILED(hr))
            return hr;
        // Connects with the type that chose the decoder, and ConnectDirect puts no other filter in
        // between.
        hr = Graph()->ConnectDirect(videoPin, input, &type);
        if (FAILED(hr))
            return hr;
        ComPtr<IPin> decoded;
        hr = GetOutputPin(decoder, 0, &decoded);
        if (FAILED(hr))
            return hr;
        SetAspectRatioFromPin(decoded);
        hr = RegisterPin(decoded);
        if (FAILED(hr))
            return hr;
    }
    return FinishVideoPart();
}

HRESULT CRavloBEUniFileSource::BuildAsfAudioPart()
{
    ComPtr<IPin> audioPin;
    // Depends on the reader that BuildAsfGraph left in m_splitter. No reader or no audio pin
    // counts as a file without sound, not as a failure.
    if (!m_splitter || FAILED(GetOutputPinWithMediaType(m_splitter, 0, MEDIATYPE_Audio, nullptr, &audioPin)))
        return S_OK;
    WAVEFORMATEX format = {};
    HRESULT hr = GetPinWaveFormat(audioPin, &format);
    if (FAILED(hr))
        return hr;
    // PCM needs no decoder, so the reader's own pin becomes the audio output.
    if (format.wFormatTag == WAVE_FORMAT_PCM)
        return RegisterPin(audioPin);
    ComPtr<IBaseFilter> decoder;
    const WCHAR* name = u"Audio Decoder";
    if (IsWmaTag(format.wFormatTag)) {
        hr = CreateDMOWrapperFilter(UniFileClasses::WmaDecoderDmo, UniFileClasses::AudioDecoderDmoCategory, &decoder);
        name = u"WMF Audio Decoder";
    } else {
        hr = FindAudioDecoder(Graph(), audioPin, &decoder);
    }
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> decoded;
    // Neither branch above has put its decoder into the graph, so this one call adds, connects and
    // fetches the output for both.
    hr = AddDecoderThrough(audioPin, decoder, name, &decoded);
    if (FAILED(hr))
        return hr;
    return RegisterPin(decoded);
}
