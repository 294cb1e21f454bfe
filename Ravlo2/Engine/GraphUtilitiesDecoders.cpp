// The decoder chains: a decoder filter for a source output pin, chosen by
// its media types, with the ACM trial and the test-renderer trial behind.

#include "Ravlo2/Engine/GraphUtilities.h"

#include <array>
#include <cstring>
#include <optional>

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Filters/ac3filter/Ac3Processing.h"
#include "Filters/zrv5_dshow/Zrv5Configuration.h"
#include "Platform/DirectShow/Base/MediaType.h"
#include "Ravlo2/Engine/CRavloFiltersManager.h"
#include "Ravlo2/Engine/GraphUtilitiesDetail.h"

using GraphUtilitiesDetail::ConfigureZRV5Decoder;
using GraphUtilitiesDetail::MediaTypePtr;
using GraphUtilitiesDetail::NextMediaType;
using GraphUtilitiesDetail::SameObject;

namespace {

constexpr CLSID CLSID_Ac3Decoder = {0xA753A1EC, 0x973E, 0x4718, {0xAF, 0x8E, 0xA3, 0xF5, 0x54, 0xD4, 0x5C, 0x44}};
constexpr CLSID CLSID_ZRV5MpegAudioCodec = {0x56AABF11, 0x9BAA, 0x43A4, {0x8B, 0x31, 0x79, 0x3B, 0xF1, 0xD4, 0x2B, 0xC1}};
constexpr CLSID CLSID_LpcmDecoder = {0xA0669B00, 0x1458, 0x4A68, {0xBD, 0x50, 0x2C, 0x43, 0x46, 0x53, 0xB4, 0x12}};
constexpr CLSID CLSID_AmrDecoder = {0xBCEB672C, 0x1F69, 0x4DBF, {0xBC, 0xBF, 0x19, 0x40, 0xA3, 0x5E, 0x86, 0x29}};
constexpr CLSID CLSID_G726Codec = {0x6B2EBB90, 0xADAA, 0x432D, {0x90, 0xCE, 0xDE, 0xEA, 0x62, 0xE0, 0x5D, 0xAE}};
constexpr CLSID CLSID_WmaDecoder = {0x2EEB4ADF, 0x4578, 0x4D10, {0xBC, 0xA7, 0xBB, 0x95, 0x5F, 0x56, 0x32, 0x0A}};
constexpr CLSID CLSID_RealAudioDecoder = {0x941A4793, 0xA705, 0x4312, {0x8D, 0xFC, 0xC1, 0x1C, 0xA0, 0x5F, 0x39, 0x7E}};
constexpr CLSID CLSID_AacDecoder = {0x717CDBC7, 0xBBE3, 0x4580, {0xB7, 0x42, 0x8E, 0x4A, 0x60, 0xE7, 0xC1, 0xB9}};
constexpr CLSID CLSID_DtsDecoder = {0xFD18B7DF, 0x14CD, 0x4B33, {0xBC, 0xC1, 0xA1, 0xBD, 0x88, 0x11, 0x55, 0x21}};
constexpr CLSID CLSID_ACMWrapper = {0x6A08CF80, 0x0E18, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};

constexpr CLSID CLSID_ZRV5VideoDecoder = {0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x21}};
constexpr CLSID CLSID_MpegVideoDecoder = {0x1D137034, 0xE075, 0x428F, {0x8A, 0x43, 0xC0, 0xC7, 0x3B, 0x7F, 0x66, 0x74}};
constexpr CLSID CLSID_MjpegDecompressor = {0x301056D0, 0x6DFF, 0x11D2, {0x9E, 0xEB, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
constexpr CLSID CLSID_RealVideoDecoder = {0x238D0F23, 0x5DC9, 0x45A6, {0x9B, 0xE2, 0x66, 0x61, 0x60, 0xC3, 0x24, 0xDD}};
constexpr CLSID CLSID_H264Decoder = {0x872BA198, 0x578D, 0x472D, {0xB9, 0x1A, 0xA2, 0xCD, 0x7F, 0x01, 0x68, 0xC1}};
constexpr CLSID CLSID_H263Decoder = {0xFE3AC0B3, 0xEE36, 0x49E7, {0x9B, 0x11, 0x95, 0x2E, 0xF0, 0x38, 0xFC, 0x20}};

// Compared with the Data1 field of a subtype, where the first character is the low byte:
// 'C','O','O','K' is 0x4B4F4F43.
constexpr std::array<DWORD, 10> RealAudioFourCCs = {
    MAKEFOURCC('1', '4', '_', '4'), MAKEFOURCC('2', '8', '_', '8'), MAKEFOURCC('D', 'N', 'E', 'T'),
    MAKEFOURCC('S', 'I', 'P', 'R'), MAKEFOURCC('C', 'O', 'O', 'K'), MAKEFOURCC('A', 'T', 'R', 'C'),
    MAKEFOURCC('R', 'A', 'A', 'C'), MAKEFOURCC('R', 'A', 'C', 'P'), MAKEFOURCC('R', 'A', 'L', 'F'),
    MAKEFOURCC('W', 'H', 'R', 'L'),
};

// The comparison is an exact DWORD match, so upper and lower case spellings need their own
// entries; a spelling that is not listed here does not select the H.264 decoder.
constexpr std::array<DWORD, 8> H264FourCCs = {
    MAKEFOURCC('H', '2', '6', '4'), MAKEFOURCC('h', '2', '6', '4'), MAKEFOURCC('A', 'V', 'C', 'C'),
    MAKEFOURCC('A', 'V', 'C', '1'), MAKEFOURCC('a', 'v', 'c', '1'), MAKEFOURCC('X', '2', '6', '4'),
    MAKEFOURCC('x', '2', '6', '4'), MAKEFOURCC('V', 'S', 'S', 'H'),
};

template <class List>
bool Contains(const List& list, DWORD value)
{
    for (DWORD entry : list) {
        if (entry == value)
            return true;
    }
    return false;
}

// What the audio table says for one subtype.
struct AudioChoice {
    CLSID decoder;
    // Tells FindAudioDecoder to run SetUpAc3Decoder on the new filter before handing it out.
    bool ac3 = false;
};

// Maps an audio subtype to a decoder class by a chain of tests in which the first match wins. Some
// tests compare the whole GUID and others only Data1, so a new row has to be placed with both
// kinds in mind. An empty result is not an error: it sends the type to the ACM trial.
std::optional<AudioChoice> AudioDecoderFor(REFGUID subtype)
{
    const DWORD code = subtype.Data1;
    if (subtype == MEDIASUBTYPE_DOLBY_AC3 || subtype == MediaSubtypeFromFourCC(0x92) ||
        subtype == MediaSubtypeFromFourCC(0x240) || subtype == MediaSubtypeFromFourCC(0x241) || code == 0x2000)
        return AudioChoice{CLSID_Ac3Decoder, true};
    if (subtype == MEDIASUBTYPE_MPEG1Packet || subtype == MEDIASUBTYPE_MPEG1Payload ||
        subtype == MediaSubtypeFromFourCC(0x50) || subtype == MEDIASUBTYPE_MPEG2_AUDIO)
        return AudioChoice{CLSID_ZRV5MpegAudioCodec};
    if (subtype == MEDIASUBTYPE_DVD_LPCM_AUDIO)
        return AudioChoice{CLSID_LpcmDecoder};
    if (subtype == MediaSubtypeFromFourCC(0x3A))
        return AudioChoice{CLSID_AmrDecoder};
    if (subtype == MediaSubtypeFromFourCC(0x55))
        return AudioChoice{CLSID_ZRV5MpegAudioCodec};
    if (code == 0x45)
        return AudioChoice{CLSID_G726Codec};
    if (code == 0x161)
        return AudioChoice{CLSID_WmaDecoder};
    if (Contains(RealAudioFourCCs, code))
        return AudioChoice{CLSID_RealAudioDecoder};
    // Looser than the whole-GUID test for 0x3A above: a subtype whose Data1 is 0x3A but whose
    // other fields differ gets past that one and still reaches the same decoder here.
    if (code == 0x3A || code == MAKEFOURCC('N', 'R', 'M', 'A') || code == MAKEFOURCC('W', 'R', 'M', 'A'))
        return AudioChoice{CLSID_AmrDecoder};
    if (code == 0xAAC)
        return AudioChoice{CLSID_AacDecoder};
    if (code == 0xFFAA)
        return AudioChoice{CLSID_DtsDecoder};
    return std::nullopt;
}

// The ACM trial: an ACM Wrapper that takes the type directly, then a fresh
// instance of it for the caller.
HRESULT TryAcmWrapper(CRavloFiltersManager& catalogue, IGraphBuilder* graph, IPin* sourcePin,
                      const AM_MEDIA_TYPE& mt, ComPtr<IBaseFilter>& decoder)
{
    // This instance exists only for the test connection. It goes into the graph, is connected and
    // is taken out again, and the caller receives a second instance that has never been connected.
    ComPtr<IBaseFilter> trial;
    HRESULT hr = catalogue.CreateFilter(&trial, CLSID_ACMWrapper);
    if (FAILED(hr))
        return hr;
    // Both pins must belong to filters of the same graph before ConnectDirect can join them.
    hr = graph->AddFilter(trial, u"ACM Wrapper");
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> input;
    hr = GetInputPin(trial, 0, &input);
    // ConnectDirect inserts no filters in between, so success means that the wrapper itself
    // accepts this type from the source pin.
    if (SUCCEEDED(hr))
        hr = graph->ConnectDirect(sourcePin, input, &mt);
    // Runs whether or not the connection worked. Removing the filter also breaks its connections,
    // which leaves the source pin free for the next trial or for the caller.
    graph->RemoveFilter(trial);
    if (FAILED(hr))
        return hr;
    return catalogue.CreateFilter(&decoder, CLSID_ACMWrapper);
}

// The renderer trial: let the graph connect the pin to a test renderer that
// takes only the given types, and hand out the filter it put in between.
HRESULT RendererTrial(CRavloFiltersManager& catalogue, IGraphBuilder* graph, IPin* sourcePin,
                      const AM_MEDIA_TYPE* accepted, size_t acceptedCount, IBaseFilter** decoder)
{
    // Works by letting the graph builder choose. The renderer is told which types to accept,
    // Connect may place a decoder between it and the source pin, and the filter found next to the
    // source pin is taken out of the graph and passed to the caller. S_FALSE means that the pin
    // connected to the renderer without help.
    ComPtr<IBaseFilter> renderer;
    HRESULT hr = catalogue.CreateFilter(&renderer, CLSID_VxTestRenderer);
    if (FAILED(hr))
        return hr;
    ComPtr<TestRendererTypes> types;
    hr = renderer.As(IID_TestRendererTypes, &types);
    if (FAILED(hr))
        return hr;
    // The types have to be registered before Connect, because the renderer's answers during that
    // call decide which filters the graph builder tries.
    for (size_t i = 0; i < acceptedCount; ++i) {
        hr = types->AddAcceptedType(&accepted[i]);
        if (FAILED(hr))
            return hr;
    }
    ComPtr<IPin> input;
    hr = GetInputPin(renderer, 0, &input);
    if (FAILED(hr))
        return hr;
    hr = graph->AddFilter(renderer, u"TRND");
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> peer;
    // Unlike ConnectDirect in the ACM trial, Connect may add intermediate filters to the graph,
    // and that is what this trial depends on.
    hr = graph->Connect(sourcePin, input);
    // The pin on the other end belongs either to the renderer or to the filter that was inserted
    // directly behind the source.
    if (SUCCEEDED(hr))
        hr = sourcePin->ConnectedTo(&peer);
    if (FAILED(hr)) {
        graph->RemoveFilter(renderer);
        return hr;
    }
    // The source already delivers an accepted type, so no decoder is needed. The pins are compared
    // by IUnknown identity, since interface pointers to one object can differ.
    if (SameObject(peer, input)) {
        graph->RemoveFilter(renderer);
        return S_FALSE;
    }
    PIN_INFO info = {};
    hr = peer->QueryPinInfo(&info);
    if (FAILED(hr)) {
        graph->RemoveFilter(renderer);
        return hr;
    }
    ComPtr<IBaseFilter> inserted;
    // QueryPinInfo returns pFilter with a reference already added. Attach takes that reference
    // over without adding another, so it is released on every path that does not detach it.
    inserted.Attach(info.pFilter);
    if (!inserted) {
        graph->RemoveFilter(renderer);
        return E_FAIL;
    }
    // Both removals are attempted before either result is looked at, so a failure of the first
    // does not keep the renderer in the graph. The decoder is passed on only when both filters are
    // out.
    const HRESULT removedDecoder = graph->RemoveFilter(inserted);
    const HRESULT removedRenderer = graph->RemoveFilter(renderer);
    if (SUCCEEDED(removedDecoder) && SUCCEEDED(removedRenderer))
        *decoder = inserted.Detach();
    return S_OK;
}

// Checks the pin and opens its type enumeration.
HRESULT StartDecoderSearch(IGraphBuilder* graph, IPin* sourcePin, IBaseFilter** decoder,
                           ComPtr<IEnumMediaTypes>& types)
{
    // The output is cleared as soon as the pointers are known to be valid, so later failures and
    // the S_FALSE answer of the renderer trial leave the caller with a null decoder.
    if (!graph || !sourcePin || !decoder)
        return E_POINTER;
    *decoder = nullptr;
    PIN_DIRECTION direction = PINDIR_INPUT;
    HRESULT hr = sourcePin->QueryDirection(&direction);
    if (FAILED(hr))
        return hr;
    // Decoders are searched only downstream of an output pin; an input pin is refused before its
    // types are enumerated.
    if (direction != PINDIR_OUTPUT)
        return E_INVALIDARG;
    return sourcePin->EnumMediaTypes(&types);
}

// A video decoder for one media type by the table, or null.
ComPtr<IBaseFilter> VideoDecoderFor(CRavloFiltersManager& catalogue, const AM_MEDIA_TYPE& mt)
{
    ComPtr<IBaseFilter> decoder;
    // Tested ahead of the subtype table. If the ZRV5 decoder cannot be created or configured, the
    // type is not given up but goes on through the tests below.
    if (GetMpeg4Part2FourCC(&mt, nullptr) == S_OK) {
        if (SUCCEEDED(catalogue.CreateFilter(&decoder, CLSID_ZRV5VideoDecoder)) &&
            SUCCEEDED(ConfigureZRV5Decoder(decoder)))
            return decoder;
        // Drops a filter that was created but could not be configured; otherwise the last return
        // of this function could hand it out.
        decoder.Reset();
    }
    const GUID& subtype = mt.subtype;
    const DWORD code = subtype.Data1;
    // These subtypes are matched without a look at the major type, while the MJPG and RealVideo
    // tests below also require MEDIATYPE_Video.
    if (subtype == MEDIASUBTYPE_MPEG1Video || subtype == MEDIASUBTYPE_MPEG1Packet ||
        subtype == MEDIASUBTYPE_MPEG1VideoCD || subtype == MEDIASUBTYPE_MPEG1Payload ||
        subtype == MEDIASUBTYPE_MPEG2_VIDEO) {
        catalogue.CreateFilter(&decoder, CLSID_MpegVideoDecoder);
        return decoder;
    }
    const bool video = mt.majortype == MEDIATYPE_Video;
    if (video && subtype == MEDIASUBTYPE_MJPG) {
        // The bitmap header starts at byte 48 of VIDEOINFOHEADER and biCompression lies 16 bytes
        // into it, so the code is read at offset 64 and the format block must hold at least 68
        // bytes.
        constexpr size_t compressionOffset = offsetof(VIDEOINFOHEADER, bmiHeader) + offsetof(BITMAPINFOHEADER, biCompression);
        DWORD compression = 0;
        if (mt.pbFormat && mt.cbFormat >= compressionOffset + sizeof(DWORD)) {
            // Copied instead of read through a cast pointer, which avoids any demand on the
            // alignment of the format block.
            std::memcpy(&compression, mt.pbFormat + compressionOffset, sizeof(compression));
            if (compression == MAKEFOURCC('M', 'J', 'P', 'G'))
                CreateFilterByCLSID(&decoder, CLSID_MjpegDecompressor);
        }
        // An MJPG type ends here in either case. If its header is too short or names another
        // compression, the result is null and FindVideoDecoder moves on to the pin's next type.
        return decoder;
    }
    if (video && (subtype == MediaSubtypeFromFourCC(MAKEFOURCC('R', 'V', '2', '0')) ||
                  subtype == MediaSubtypeFromFourCC(MAKEFOURCC('R', 'V', '3', '0')) ||
                  subtype == MediaSubtypeFromFourCC(MAKEFOURCC('R', 'V', '4', '0')))) {
        CreateFilterByCLSID(&decoder, CLSID_RealVideoDecoder);
        return decoder;
    }
    // Only Data1 is compared, so the major type and the rest of the subtype GUID play no part in
    // this choice.
    if (Contains(H264FourCCs, code)) {
        catalogue.CreateFilter(&decoder, CLSID_H264Decoder);
        return decoder;
    }
    if (code == MAKEFOURCC('H', '2', '6', '3') || code == MAKEFOURCC('h', '2', '6', '3'))
        catalogue.CreateFilter(&decoder, CLSID_H263Decoder);
    return decoder;
}

// Builds one entry of the renderer's accepted list. The sample size of 1 is the same for audio and
// video entries, so it says nothing about real frame or block sizes.
MediaType RendererType(REFGUID major, REFGUID subtype, REFGUID format)
{
    MediaType mt(major, subtype, format);
    mt.bFixedSizeSamples = TRUE;
    mt.lSampleSize = 1;
    return mt;
}

} // namespace

// Tries the pin's types in the order the pin offers them. A type known to the table gets its
// decoder created, an unknown one goes to the ACM trial, and a failure of either moves on to the
// next type. Only after the last type does the renderer trial run, so a table or ACM match takes
// precedence over what the graph builder would choose.
HRESULT FindAudioDecoder(IGraphBuilder* graph, IPin* sourcePin, IBaseFilter** decoder)
{
    ComPtr<IEnumMediaTypes> types;
    HRESULT hr = StartDecoderSearch(graph, sourcePin, decoder, types);
    if (FAILED(hr))
        return hr;
    CRavloFiltersManager catalogue;
    MediaTypePtr mt;
    while (NextMediaType(types, &mt) == S_OK) {
        if (!mt || mt->majortype != MEDIATYPE_Audio)
            continue;
        const std::optional<AudioChoice> choice = AudioDecoderFor(mt->subtype);
        ComPtr<IBaseFilter> found;
        if (!choice) {
            if (FAILED(TryAcmWrapper(catalogue, graph, sourcePin, *mt, found)))
                continue;
        } else {
            // The type can be freed already, because the choice holds its own copy of the class
            // and nothing below reads the type again.
            mt.reset();
            // These two classes are created through COM registration, the other table entries
            // through the filter catalogue.
            if (choice->decoder == CLSID_WmaDecoder || choice->decoder == CLSID_RealAudioDecoder)
                hr = CreateFilterByCLSID(&found, choice->decoder);
            else
                hr = catalogue.CreateFilter(&found, choice->decoder);
            if (FAILED(hr))
                continue;
            // The outcome is not checked: the decoder is handed out even if it lacks the
            // processing interface or refuses a setting.
            if (choice->ac3)
                SetUpAc3Decoder(found);
        }
        *decoder = found.Detach();
        return S_OK;
    }
    const MediaType pcm = RendererType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx);
    // PCM is the only accepted type, so a source pin that connects straight to the renderer gives
    // S_FALSE and leaves the decoder null.
    return RendererTrial(catalogue, graph, sourcePin, &pcm, 1, decoder);
}

// Same order of attempts as for audio but without an ACM step: the first type for which
// VideoDecoderFor yields a filter wins, and the renderer trial comes last. Types of any major type
// are passed on, since some tests in that function ignore it.
HRESULT FindVideoDecoder(IGraphBuilder* graph, IPin* sourcePin, IBaseFilter** decoder)
{
    ComPtr<IEnumMediaTypes> types;
    HRESULT hr = StartDecoderSearch(graph, sourcePin, decoder, types);
    if (FAILED(hr))
        return hr;
    CRavloFiltersManager catalogue;
    MediaTypePtr mt;
    while (NextMediaType(types, &mt) == S_OK) {
        if (!mt)
            continue;
        ComPtr<IBaseFilter> found = VideoDecoderFor(catalogue, *mt);
        if (found) {
            *decoder = found.Detach();
            return S_OK;
        }
    }
    // Four uncompressed subtypes, each with both video format blocks, make the 8 entries. The
    // array size has to follow the list, because missing entries would be passed to the renderer
    // as default-constructed types.
    const std::array<MediaType, 8> accepted = {
        RendererType(MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo),
        RendererType(MEDIATYPE_Video, MEDIASUBTYPE_RGB24, FORMAT_VideoInfo),
        RendererType(MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo),
        RendererType(MEDIATYPE_Video, MEDIASUBTYPE_YV12, FORMAT_VideoInfo),
        RendererType(MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2),
        RendererType(MEDIATYPE_Video, MEDIASUBTYPE_RGB24, FORMAT_VideoInfo2),
        RendererType(MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo2),
        RendererType(MEDIATYPE_Video, MEDIASUBTYPE_YV12, FORMAT_VideoInfo2),
    };
    return RendererTrial(catalogue, graph, sourcePin, accepted.data(), accepted.size(), decoder);
}

// S_FALSE means that the filter does not offer the processing interface and nothing was changed.
// Each setting is applied only if the calls before it succeeded, so an error can leave the earlier
// settings in place.
HRESULT SetUpAc3Decoder(IBaseFilter* filter)
{
    if (!filter)
        return E_POINTER;
    ComPtr<IAc3Processing> processing;
    if (FAILED(ComPtr<IBaseFilter>(filter).As(IID_IAc3Processing, &processing)))
        return S_FALSE;
    double first = 0.0;
    double second = 0.0;
    HRESULT hr = processing->GetLevels(&first, &second);
    if (SUCCEEDED(hr))
        hr = processing->SetGain(6.0);
    if (SUCCEEDED(hr))
        hr = processing->SetNormalize(1);
    if (SUCCEEDED(hr))
        hr = processing->SetAutoGain(1);
    if (SUCCEEDED(hr))
        hr = processing->SetGain(6.0);
    if (FAILED(hr))
        return hr;
    BYTE flag = 0;
    double stateFirst = 0.0;
    double stateSecond = 0.0;
    // The answer does not affect the result; the set-up has succeeded by this point.
    processing->GetStatus(&flag, &stateFirst, &stateSecond);
    return S_OK;
}

HRESULT GraphUtilitiesDetail::ConfigureZRV5Decoder(IBaseFilter* decoder)
{
    ComPtr<IZrv5Configuration> config;
    HRESULT hr = ComPtr<IBaseFilter>(decoder).As(IID_IZrv5Configuration, &config);
    if (FAILED(hr))
        return hr;
    // The block is exchanged as a whole: read, changed in one entry and written back, so the other
    // settings keep the values the decoder reported.
    std::array<DWORD, 12> block = {};
    // The version has to be in the block before the read call, as that call receives the same
    // buffer.
    block[0] = ZRV5_CONFIGURATION_VERSION;
    hr = config->ExchangeParameters(ZRV5_CONFIGURATION_READ, block.data(), 0);
    if (FAILED(hr))
        return hr;
    block[7] = 0;
    return config->ExchangeParameters(ZRV5_CONFIGURATION_WRITE, block.data(), 0);
}
