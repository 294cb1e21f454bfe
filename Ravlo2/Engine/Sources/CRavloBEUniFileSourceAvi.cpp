// The AVI and DV path of the single-file source: file source, AVI splitter,
// the DV splitter for interleaved DV, a video decoder chosen by FOURCC, the
// deinterlacer where the decoded picture is interlaced, and the audio part.

#include "Ravlo2/Engine/Sources/CRavloBEUniFileSource.h"

#include <array>

#include "Platform/DirectShow/Base/MediaType.h"
#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/GraphUtilitiesDetail.h"
#include "Ravlo2/Engine/Sources/DivXDecoderSettings.h"
#include "Ravlo2/Engine/Sources/UniFileSourceClasses.h"
#include "Ravlo2/Engine/Sources/Zrv5FileDecoderSetup.h"

using GraphUtilitiesDetail::MediaTypePtr;
using GraphUtilitiesDetail::NextMediaType;

namespace {

// The result the AVI path gives for a PCM type without its wave format.
constexpr HRESULT PCM_TYPE_WITHOUT_FORMAT = static_cast<HRESULT>(-1);

// Codes are compared as whole 32-bit values, so case matters: H264 is 0x34363248 and h264 is
// 0x34363268, and each spelling that should match needs its own entry.
const std::array<DWORD, 8> H264FourCCs = {
    MAKEFOURCC('H', '2', '6', '4'), MAKEFOURCC('h', '2', '6', '4'), MAKEFOURCC('A', 'V', 'C', 'C'),
    MAKEFOURCC('A', 'V', 'C', '1'), MAKEFOURCC('a', 'v', 'c', '1'), MAKEFOURCC('X', '2', '6', '4'),
    MAKEFOURCC('x', '2', '6', '4'), MAKEFOURCC('V', 'S', 'S', 'H'),
};

bool IsH264FourCC(DWORD fourCC)
{
    for (DWORD code : H264FourCCs) {
        if (code == fourCC)
            return true;
    }
    return false;
}

// The subtype of the last type the pin offers, GUID_NULL when it offers none.
HRESULT LastOfferedSubtype(IPin* pin, GUID* subtype)
{
    *subtype = GUID_NULL;
    ComPtr<IEnumMediaTypes> types;
    HRESULT hr = pin->EnumMediaTypes(&types);
    if (FAILED(hr))
        return hr;
    MediaTypePtr mt;
    while ((hr = NextMediaType(types, &mt)) == S_OK) {
        if (mt)
            *subtype = mt->subtype;
    }
    // S_FALSE at the end of the list is the normal way out of the loop and becomes S_OK; only a
    // real enumeration failure is passed on.
    return FAILED(hr) ? hr : S_OK;
}

} // namespace

// The kind of DV stream decides both where the video pin comes from and which decoder follows.
// Interleaved DV runs through AVI splitter, DV splitter and DV decoder; plain DV video skips the
// DV splitter; other video gets its decoder from AddAviVideoDecoder. The picture pin is registered
// before the audio part is started.
HRESULT CRavloBEUniFileSource::BuildAviGraph(LPCWSTR path)
{
    if (!m_graph)
        return E_POINTER;
    if (m_state == RAVLO_BUILD_SECOND_PASS)
        return S_OK;
    if (!Graph())
        return E_POINTER;

    ComPtr<IPin> readerOut;
    HRESULT hr = AddFileSource(path, &readerOut);
    if (FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> aviSplitter;
    hr = AddFilterAs(UniFileClasses::AviSplitter, u"AVI Splitter", &aviSplitter);
    if (FAILED(hr))
        return hr;
    hr = ConnectToFilter(readerOut, aviSplitter);
    if (FAILED(hr))
        return hr;

    ComPtr<IPin> dvPin;
    DVStreamKind dvKind = DVStreamKind_None;
    for (ULONG index = 0;; ++index) {
        ComPtr<IPin> pin;
        hr = GetOutputPin(aviSplitter, index, &pin);
        // The pin count is not known beforehand, so a failure marks the end: with two outputs,
        // index 2 fails and the loop stops. A failure at index 0 means that the splitter has no
        // output at all, which is an error.
        if (FAILED(hr)) {
            if (index == 0)
                return hr;
            break;
        }
        DVStreamKind kind = DVStreamKind_None;
        DVINFO info = {};
        if (DetectDVStream(pin, &kind, &info) == S_OK) {
            dvPin = pin;
            dvKind = kind;
            break;
        }
    }

    ComPtr<IBaseFilter> dvSplitter;
    ComPtr<IPin> videoPin;
    GUID subtype = GUID_NULL;
    // Interleaved DV carries sound and picture in one stream, so the DV splitter has to be
    // connected before there is a video pin to look for.
    if (dvKind == DVStreamKind_Interleaved) {
        hr = AddFilterAs(UniFileClasses::DvSplitter, u"DV Splitter", &dvSplitter);
        if (FAILED(hr))
            return hr;
        hr = ConnectToFilter(dvPin, dvSplitter);
        if (FAILED(hr))
            return hr;
        hr = GetOutputPinWithMediaType(dvSplitter, 0, MEDIATYPE_Video, nullptr, &videoPin);
        if (FAILED(hr))
            return hr;
    } else if (dvKind == DVStreamKind_Video) {
        videoPin = dvPin;
    } else {
        // Unlike the ASF, MP4 and MPEG paths, this one fails when there is no video pin.
        hr = GetOutputPinWithMediaType(aviSplitter, 0, MEDIATYPE_Video, nullptr, &videoPin);
        if (FAILED(hr))
            return hr;
        // Needed only for the MJPG test in AddAviVideoDecoder; the DV branches leave the subtype
        // at GUID_NULL because they never get there.
        hr = LastOfferedSubtype(videoPin, &subtype);
        if (FAILED(hr))
            return hr;
    }

    VIDEOINFOHEADER2 info = {};
    hr = GetPinVideoInfo2(videoPin, &info);
    if (FAILED(hr))
        return hr;
    const DWORD fourCC = info.bmiHeader.biCompression;

    ComPtr<IPin> decoded;
    if (dvKind != DVStreamKind_None) {
        ComPtr<IBaseFilter> dvDecoder;
        hr = AddFilterAs(UniFileClasses::DvVideoDecoder, u"DV Decoder", &dvDecoder);
        if (FAILED(hr))
            return hr;
        hr = ConnectThrough(videoPin, dvDecoder, &decoded);
        if (FAILED(hr))
            return hr;
    } else {
        ComPtr<IBaseFilter> decoder;
        hr = AddAviVideoDecoder(subtype, fourCC, &decoder);
        if (FAILED(hr))
            return hr;
        hr = ConnectAviVideoDecoder(videoPin, decoder);
        if (FAILED(hr))
            return hr;
        ULONG audioPins = 0;
        hr = CountOutputPins(aviSplitter, 1, &audioPins);
        if (FAILED(hr))
            return hr;
        // Fetched only after the connection, because ConnectAviVideoDecoder may have put a
        // different filter into decoder.
        hr = GetOutputPin(decoder, 0, &decoded);
        if (FAILED(hr))
            return hr;
    }

    // Read from the decoder's output, before a deinterlacer can follow it.
    SetAspectRatioFromPin(decoded);
    ComPtr<IPin> deinterlaced;
    hr = InsertDeinterlacer(decoded, &deinterlaced);
    // Only S_OK means that a deinterlacer is in place. With S_FALSE or a failure the decoder's own
    // pin is registered, so a deinterlacer that cannot be used does not stop the build.
    hr = RegisterPin(hr == S_OK ? deinterlaced.Get() : decoded.Get());
    if (FAILED(hr))
        return hr;
    // Must be set before FinishVideoPart, since BuildAviAudioPart looks for the audio pin on
    // m_splitter. For interleaved DV the sound comes out of the DV splitter, not the AVI splitter.
    m_splitter = dvSplitter ? dvSplitter : aviSplitter;
    return FinishVideoPart();
}

// A decoder that cannot be added is no error; control falls through to the next choice, and only
// the last one's result is returned. A DivX code, for example, tries the ZRV5 decoder, then the
// DivX decoder, then the AVI decompressor. The decoder returned is in the graph but not yet
// connected.
HRESULT CRavloBEUniFileSource::AddAviVideoDecoder(const GUID& subtype, DWORD fourCC, IBaseFilter** decoder)
{
    constexpr DWORD MJPG = MAKEFOURCC('M', 'J', 'P', 'G');
    // Both the pin's subtype and the FOURCC in its video header must say MJPG; if just one does,
    // the AVI decompressor takes the stream.
    if (subtype == MediaSubtypeFromFourCC(MJPG) && fourCC == MJPG &&
        SUCCEEDED(AddFilterAs(UniFileClasses::MjpegDecompressor, u"AVI MJPEG Decoder", decoder)))
        return S_OK;
    if (IsH264FourCC(fourCC) && SUCCEEDED(AddFilterAs(UniFileClasses::H264Decoder, u"AVI H264 Decoder", decoder)))
        return S_OK;
    if (IsMpeg4Part2FourCC(fourCC) == S_OK) {
        if (SUCCEEDED(AddFilterAs(UniFileClasses::Zrv5VideoDecoder, u"ZRV5 Video Decoder", decoder))) {
            // The decoder works with its defaults when it refuses the set-up.
            ConfigureZrv5FileDecoder(*decoder);
            return S_OK;
        }
        if (IsDivXFourCC(fourCC) == S_OK) {
            AdjustDivXDecoderSettings();
            if (SUCCEEDED(AddFilterAs(UniFileClasses::DivXDecoder, u"DIVX VideoDecoder", decoder)))
                return S_OK;
        }
    }
    return AddFilterAs(UniFileClasses::AviDecompressor, u"AVI VideoDec", decoder);
}

// On success decoder holds the filter that is really connected, which need not be the one passed
// in, so callers must not keep pins of the old one.
HRESULT CRavloBEUniFileSource::ConnectAviVideoDecoder(IPin* videoPin, ComPtr<IBaseFilter>& decoder)
{
    ComPtr<IPin> input;
    HRESULT hr = GetInputPin(decoder, 0, &input);
    if (FAILED(hr))
        return hr;
    MediaType type;
    hr = GetFirstPinMediaType(videoPin, &type);
    if (FAILED(hr))
        return hr;
    m_graph->GetLog()->DumpMediaType(&type);
    if (SUCCEEDED(Graph()->ConnectDirect(videoPin, input, &type)))
        return S_OK;

    // The AVI decompressor takes over with the same type.
    hr = m_filterList.Remove(decoder, Graph());
    // A refused decoder that cannot be taken out ends the build, so that it is never left
    // unconnected beside its replacement.
    if (FAILED(hr))
        return hr;
    hr = AddFilterAs(UniFileClasses::AviDecompressor, u"AVI VideoDec", &decoder);
    if (FAILED(hr))
        return hr;
    hr = GetInputPin(decoder, 0, &input);
    if (FAILED(hr))
        return hr;
    // The result of this second attempt is final; there is no further decoder to fall back on.
    return Graph()->ConnectDirect(videoPin, input, &type);
}

// Looks for an interlaced RGB32 type among those the pin offers and connects the deinterlacer with
// it. After a failure the filter is taken out again, so the caller can go on using the pin.
HRESULT CRavloBEUniFileSource::InsertDeinterlacer(IPin* pin, IPin** out)
{
    if (!pin || !out)
        return E_POINTER;
    *out = nullptr;
    // The preset value lets a pin that cannot tell its direction pass as an output.
    PIN_DIRECTION direction = PINDIR_OUTPUT;
    if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_INPUT)
        return S_FALSE;
    ComPtr<IEnumMediaTypes> types;
    HRESULT hr = pin->EnumMediaTypes(&types);
    if (FAILED(hr))
        return hr;
    MediaTypePtr interlaced;
    MediaTypePtr mt;
    while (!interlaced && NextMediaType(types, &mt) == S_OK) {
        // The order of the tests matters: the pointer and the block size are checked before the
        // cast, so the interlace flags are never read from a missing or short format block.
        if (mt && mt->majortype == MEDIATYPE_Video && mt->subtype == MEDIASUBTYPE_RGB32 &&
            mt->formattype == FORMAT_VideoInfo2 && mt->pbFormat && mt->cbFormat >= sizeof(VIDEOINFOHEADER2) &&
            (reinterpret_cast<const VIDEOINFOHEADER2*>(mt->pbFormat)->dwInterlaceFlags & AMINTERLACE_IsInterlaced))
            interlaced = std::move(mt);
    }
    if (!interlaced)
        return S_FALSE;

    ComPtr<IBaseFilter> deinterlacer;
    hr = AddFilterAs(UniFileClasses::Deinterlacer, nullptr, &deinterlacer);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> input;
    hr = GetInputPin(deinterlacer, 0, &input);
    // Connects with the very type that was found, so the decoder delivers interlaced RGB32 and not
    // another type from its list.
    if (SUCCEEDED(hr))
        hr = Graph()->ConnectDirect(pin, input, interlaced.get());
    if (SUCCEEDED(hr))
        hr = GetOutputPin(deinterlacer, 0, out);
    if (FAILED(hr)) {
        // The result of the removal is dropped on purpose, so that the caller gets the original
        // failure.
        m_filterList.Remove(deinterlacer, Graph());
        return hr;
    }
    return S_OK;
}

HRESULT CRavloBEUniFileSource::BuildAviAudioPart()
{
    ComPtr<IPin> audioPin;
    if (!m_splitter || FAILED(GetOutputPinWithMediaType(m_splitter, 0, MEDIATYPE_Audio, nullptr, &audioPin)))
        return S_OK;
    ComPtr<IEnumMediaTypes> types;
    HRESULT hr = audioPin->EnumMediaTypes(&types);
    if (FAILED(hr))
        return hr;
    bool isPcm = false;
    MediaTypePtr mt;
    // One PCM type anywhere in the list is enough, even when the pin offers compressed types
    // before it.
    while (!isPcm && NextMediaType(types, &mt) == S_OK) {
        if (mt && mt->majortype == MEDIATYPE_Audio && mt->subtype == MEDIASUBTYPE_PCM &&
            mt->formattype == FORMAT_WaveFormatEx) {
            if (!mt->pbFormat)
                return PCM_TYPE_WITHOUT_FORMAT;
            isPcm = true;
        }
    }
    if (isPcm)
        return RegisterPin(audioPin);

    ComPtr<IBaseFilter> decoder;
    // The search has three outcomes. A failure falls back to the ACM wrapper, S_OK brings a
    // decoder that still has to be added to the graph, and any other success code registers the
    // splitter's pin without a decoder.
    hr = FindAudioDecoder(Graph(), audioPin, &decoder);
    if (FAILED(hr)) {
        hr = AddFilterAs(UniFileClasses::AcmWrapper, u"AVI AudioDec", &decoder);
        if (FAILED(hr))
            return hr;
    } else if (hr == S_OK) {
        hr = AddCreatedFilter(decoder, u"Audio Decoder");
        if (FAILED(hr))
            return hr;
    } else {
        return RegisterPin(audioPin);
    }
    // Connecting and fetching the output are separate steps here, so that only a refused
    // connection is forgiven; a connected decoder without an output pin still fails the audio
    // part.
    if (FAILED(ConnectToFilter(audioPin, decoder))) {
        // The file converts without its sound rather than not at all.
        return FAILED(hr = m_filterList.Remove(decoder, Graph())) ? hr : S_OK;
    }
    ComPtr<IPin> decoded;
    hr = GetOutputPin(decoder, 0, &decoded);
    if (FAILED(hr))
        return hr;
    return RegisterPin(decoded);
}
