/*
 * Links a source pin to the video encoder chosen in the settings, then puts a frame rate corrector
 * and a resizer in front of it and writes the codec's parameters into the encoder. SetSettings
 * comes first; BuildChain sets one codec pointer from the settings, and ConfigureEncoder and its
 * helpers branch on that pointer. Both passes of a two-pass run share the path made by
 * PrepareStatisticsFile, so it has to be ready before pass 1. WMV gets no encoder filter here:
 * m_passThroughPin marks the end of its chain and moves on with each filter added.
 */
#include "Ravlo2/Engine/Streams/CRavloBEBaseVideoStream.h"

#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/Streams/PictureAlignment.h"
#include "Ravlo2/Engine/Streams/StreamSettingsClass.h"
#include "Ravlo2/Engine/Streams/ZRV5x2FLVEncoderDoc.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"

#include "Filters/VXWmfFrRtCr/FrameRateCorrectorConfig.h"
#include "Filters/ZRV5H263Decoder/FlvEncoderConfig.h"
#include "Filters/ZRV5MJPEGCodec/MjpegEncoderConfig.h"
#include "Filters/ZRV5Mpeg2Codec/MpegVideoEncoderConfig.h"
#include "Filters/ZRV5VideoResizer/VideoResizerConfig.h"
#include "Filters/ZRV5x2Codec/AvcEncoderConfig.h"
#include "Filters/zrv5_dshow/Zrv5Configuration.h"
#include "Platform/Com/Bstr.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Path.h"
#include "Platform/Win32/SafeFormat.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr double MIN_FRAME_RATE = 0.1;
constexpr double MAX_FRAME_RATE = 120.1;
constexpr double SAME_FRAME_RATE = 0.01;
// Used when the source reports no usable frame time and the settings give no usable rate either.
constexpr double FALLBACK_FRAME_RATE = 25.0;
// In units of 100 ns. Anything shorter, including the 0 of a cleared header, counts as an unknown
// rate.
constexpr REFERENCE_TIME KNOWN_RATE_MIN_FRAME_TIME = 100;
// NTSC sources that report this picture get the corrector whatever their rate.
constexpr DWORD NTSC_ASPECT_X = 720;
constexpr DWORD NTSC_ASPECT_Y = 480;
constexpr REFERENCE_TIME NTSC_FRAME_TIME = 333667;
constexpr size_t STATISTICS_PATH_LIMIT = 260;
constexpr LONG ZRV5_QUALITY_WHEN_NONE = 2;
constexpr LONG ZRV5_FOURCC_WHEN_NONE = 1;
constexpr LONG ZRV5_CONSTANT_308 = 127;
constexpr LONG MPEG_GOP_LENGTH = 15;
constexpr LONG MPEG_IP_DISTANCE = 3;
// Values of the settings' own enumeration; ConfigureMpeg translates them to the encoder's
// MPEG_RATE_ codes.
constexpr LONG MPEG2_BRC_ABR = 1;
constexpr LONG MPEG2_BRC_VBR = 2;

const WCHAR* const ENCODER_NAME = u"Video Encoder";

// The selected value of an enumeration, or fallback when none is selected.
LONG SelectedOr(CPSStaticEnumertorList& list, LONG fallback)
{
    HRESULT outcome = S_OK;
    const LONG value = list.GetSelectedValue(&outcome);
    return FAILED(outcome) ? fallback : value;
}

HRESULT ConnectedPin(IPin* pin, ComPtr<IPin>& peer)
{
    return pin->ConnectedTo(peer.ReleaseAndGetAddressOf());
}

// ConnectionMediaType allocates the format block for its caller, so the block is freed whether or
// not Set succeeded.
HRESULT ConnectionType(IPin* pin, MediaType& type)
{
    AM_MEDIA_TYPE connected = {};
    HRESULT hr = pin->ConnectionMediaType(&connected);
    if (FAILED(hr))
        return hr;
    hr = type.Set(connected);
    FreeMediaType(connected);
    return hr;
}

// A type Q offers with one of the subtypes: progressive VIDEOINFOHEADER2
// first, then VIDEOINFOHEADER.
HRESULT PickLinkType(IPin* pin, const std::vector<GUID>& subtypes, DWORD firstFlags, DWORD secondFlags,
                     MediaType& picked)
{
    // The second flags are tried only when the first find nothing. A caller that accepts one
    // header kind passes the same flags twice, as the WMV path of InsertFrameRateCorrector does.
    AM_MEDIA_TYPE found = {};
    HRESULT hr = GetFirstVideoMediaType(pin, &found, firstFlags, &subtypes);
    if (FAILED(hr))
        hr = GetFirstVideoMediaType(pin, &found, secondFlags, &subtypes);
    if (FAILED(hr))
        return hr;
    hr = picked.Set(found);
    FreeMediaType(found);
    return hr;
}

// The RGB list serves the MJPEG encoder and the resizer's second attempt for the other codecs.
std::vector<GUID> LinkSubtypes(bool rgbOnly)
{
    if (rgbOnly)
        return {MEDIASUBTYPE_RGB32, MEDIASUBTYPE_RGB24};
    return {MEDIASUBTYPE_YV12, MEDIASUBTYPE_YUY2, MEDIASUBTYPE_RGB32, MEDIASUBTYPE_RGB24};
}

// The aspect code of the resizer's second interface for an MPEG display aspect.
INT MpegAspectCode(CPropDisplayAspectRatio& aspect)
{
    // The pairs are compared as written, not reduced: 16 by 9 matches, but 1920 by 1080 falls
    // through to square, as does a ratio that cannot be read.
    LONG width = 0;
    LONG height = 0;
    if (FAILED(aspect.GetRatio(&width, &height)))
        return RESIZER_ASPECT_SQUARE;
    if (width == 4 && height == 3)
        return RESIZER_ASPECT_4_3;
    if (width == 16 && height == 9)
        return RESIZER_ASPECT_16_9;
    if (width == 221 && height == 100)
        return RESIZER_ASPECT_221_100;
    return RESIZER_ASPECT_SQUARE;
}

} // namespace

CRavloBEBaseVideoStream::CRavloBEBaseVideoStream(CRavloBaseManager* graph)
    : m_graph(graph), m_alignment(RAVLO_PICTURE_ALIGNMENT)
{
}

CRavloBEBaseVideoStream::~CRavloBEBaseVideoStream()
{
    // Reset leaves the statistics file alone, so the stream must live until the second pass has
    // finished reading it.
    if (!m_statisticsPath.empty())
        DeleteFileA(m_statisticsPath.c_str());
    m_firstPassBlock.reset();
    Reset();
}

// Reset runs before the class check, so an object of the wrong class still leaves the stream
// without settings. The object passed in must not be the one already held, because Reset lets go
// of that one first.
HRESULT CRavloBEBaseVideoStream::SetSettings(CPSDOM* settings)
{
    if (!settings)
        return E_POINTER;
    Reset();
    auto* video = SettingsOfClass<CRavloBECmVideoSettings>(settings);
    if (!video)
        return E_INVALIDARG;
    m_settings.reset(video);
    return S_OK;
}

// Call this after SetSettings, whose Reset puts both values back to -1. BuildZrv5Block uses them
// only when both are at least 1.
void CRavloBEBaseVideoStream::SetSourceAspect(LONGLONG width, LONGLONG height)
{
    m_sourceAspectWidth = width;
    m_sourceAspectHeight = height;
}

// The graph holds its own reference to an added filter, so releasing the member alone would leave
// the filter in the graph.
void CRavloBEBaseVideoStream::RemoveFromGraph(ComPtr<IBaseFilter>& filter)
{
    if (filter && m_graph && m_graph->GetFilterGraph2())
        m_graph->GetFilterGraph2()->RemoveFilter(filter);
    filter.Reset();
}

void CRavloBEBaseVideoStream::Reset()
{
    m_passThroughPin.Reset();
    RemoveFromGraph(m_encoder);
    RemoveFromGraph(m_intermediate);
    RemoveFromGraph(m_corrector);
    RemoveFromGraph(m_resizer);
    m_settings.reset();
    // The codec pointers were obtained through m_settings and must not outlive it, so they are
    // cleared together with it.
    m_zrv5 = nullptr;
    m_wmv = nullptr;
    m_avc = nullptr;
    m_mjpeg = nullptr;
    m_flv = nullptr;
    m_mpeg1 = nullptr;
    m_mpeg2 = nullptr;
    // -1 means that no source aspect was given.
    m_sourceAspectWidth = -1;
    m_sourceAspectHeight = -1;
}

HRESULT CRavloBEBaseVideoStream::BuildChain(IPin* sourcePin, const AM_MEDIA_TYPE* type)
{
    CPSAutoLock lock(m_lock);
    // A major type other than GUID_NULL marks the chain as built. It is filled by the last
    // statement of this method, so an attempt that failed earlier can be repeated.
    if (m_builtType.majortype != GUID_NULL)
        return S_FALSE;
    if (!m_settings || !sourcePin || !m_graph)
        return E_POINTER;
    CPSDOM* codec = m_settings->GetItem(static_cast<ULONG>(m_settings->GetChoice()));
    if (!codec)
        return E_POINTER;
    const std::string name = codec->GetClassName();
    CLSID encoder = GUID_NULL;
    // The class name selects the branch and the cast then confirms the type, so a name that does
    // not fit its object ends in E_POINTER and not in a bad pointer.
    if (name == CRavloBECmVideoSettingZRV5::kClassName) {
        m_zrv5 = dynamic_cast<CRavloBECmVideoSettingZRV5*>(codec);
        if (!m_zrv5)
            return E_POINTER;
        // For this codec the settings themselves name the encoder filter; the other branches use
        // fixed class IDs.
        encoder = m_zrv5->guidEncoder;
    } else if (name == ZRV5x2PropertyAVCProfile::kClassName) {
        m_avc = dynamic_cast<ZRV5x2PropertyAVCProfile*>(codec);
        if (!m_avc)
            return E_POINTER;
        encoder = CLSID_Zrv5AvcEncoder;
    } else if (name == CRavloBECmVideoSettingWMV::kClassName) {
        m_wmv = dynamic_cast<CRavloBECmVideoSettingWMV*>(codec);
        if (!m_wmv)
            return E_POINTER;
    } else if (name == CRavloBECmVideoSettingMJPEG::kClassName) {
        m_mjpeg = dynamic_cast<CRavloBECmVideoSettingMJPEG*>(codec);
        if (!m_mjpeg)
            return E_POINTER;
        encoder = CLSID_Zrv5MjpegEncoder;
    } else if (name == CRavloBECmVideoSettingFLV::kClassName) {
        m_flv = dynamic_cast<CRavloBECmVideoSettingFLV*>(codec);
        if (!m_flv)
            return E_POINTER;
        encoder = CLSID_Zrv5FlvEncoder;
    } else if (name == CRavloBECmVideoSettingMPEG1::kClassName) {
        m_mpeg1 = dynamic_cast<CRavloBECmVideoSettingMPEG1*>(codec);
        if (!m_mpeg1)
            return E_POINTER;
        // MPEG-1 and MPEG-2 share one encoder filter; ConfigureMpeg tells it which version to
        // produce.
        encoder = CLSID_Zrv5MpegVideoEncoder;
    } else if (name == CRavloBECmVideoSettingMPEG2::kClassName) {
        m_mpeg2 = dynamic_cast<CRavloBECmVideoSettingMPEG2*>(codec);
        if (!m_mpeg2)
            return E_POINTER;
        encoder = CLSID_Zrv5MpegVideoEncoder;
    } else {
        return E_INVALIDARG;
    }

    // Without an encoder there is nothing to connect yet. The source pin becomes the end of the
    // chain, and the corrector and resizer are appended to it later.
    if (m_wmv) {
        if (m_wmv->bUseExternalEncoder)
            return E_INVALIDARG;
        m_passThroughPin = sourcePin;
        return S_OK;
    }
    HRESULT hr = S_OK;
    // An encoder left by an attempt that failed while linking is used again, so the graph does not
    // receive a second one.
    if (!m_encoder) {
        hr = m_graph->AddFilterByCLSID(encoder, m_encoder.ReleaseAndGetAddressOf(), ENCODER_NAME);
        if (FAILED(hr))
            return hr;
    }
    ComPtr<IPin> input;
    hr = GetInputPin(m_encoder, 0, &input);
    if (FAILED(hr))
        return hr;
    IGraphBuilder* builder = m_graph->GetGraphBuilder();
    // ConnectDirect tries exactly the given type with no filter in between. Connect, the fallback,
    // may add converters to make the pins fit.
    if (type) {
        if (FAILED(builder->ConnectDirect(sourcePin, input, type))) {
            hr = builder->Connect(sourcePin, input);
            if (FAILED(hr))
                return hr;
        }
    } else {
        builder->Connect(sourcePin, input);
    }
    // Asking the encoder's input for its peer decides whether the link exists, whichever call made
    // it. If there is none, one more Connect is tried and its error is reported.
    ComPtr<IPin> peer;
    if (FAILED(ConnectedPin(input, peer))) {
        hr = builder->Connect(sourcePin, input);
        if (FAILED(hr))
            return hr;
        hr = ConnectedPin(input, peer);
        if (FAILED(hr))
            return hr;
    }
    // A peer other than the source pin means that Connect placed a filter in between. Its owner,
    // the filter nearest the encoder, is kept so that Reset can remove it.
    if (peer.Get() != sourcePin) {
        PIN_INFO info = {};
        hr = peer->QueryPinInfo(&info);
        if (FAILED(hr))
            return hr;
        m_intermediate.Reset();
        // QueryPinInfo returns the filter with a reference already added; Attach takes that
        // reference over without adding another.
        m_intermediate.Attach(info.pFilter);
    }
    return ConnectionType(input, m_builtType);
}

HRESULT CRavloBEBaseVideoStream::PrepareStatisticsFile(const std::string& folder)
{
    // An existing path is kept, because the second pass must read the file that the first one
    // wrote.
    if (m_statisticsPath.size() > 1)
        return S_FALSE;
    m_statisticsPath.clear();
    HRESULT hr = CoCreateGuid(&m_statisticsGuid);
    if (FAILED(hr))
        return hr;
    LPOLESTR text = nullptr;
    hr = StringFromCLSID(m_statisticsGuid, &text);
    if (FAILED(hr))
        return hr;
    const std::string guid = Utf16ToUtf8(text);
    CoTaskMemFree(text);
    // StringFromCLSID puts braces around the text: of its 38 characters, the 36 between them are
    // kept.
    const std::string bare = guid.size() > 2 ? guid.substr(1, guid.size() - 2) : guid;
    // The name is appended directly, so the folder has to end with a separator. The part added is
    // 45 characters long (5 + 36 + 4), so a folder of up to 215 still fits the limit.
    m_statisticsPath = folder + "video" + bare + ".log";
    if (m_statisticsPath.size() > STATISTICS_PATH_LIMIT) {
        // S_FALSE tells the caller that the given folder was not used; the path is valid for both
        // passes all the same.
        m_statisticsPath = "c:\\video" + guid + ".log";
        return S_FALSE;
    }
    return S_OK;
}

HRESULT CRavloBEBaseVideoStream::ConfigureEncoder(CRavloBECmFileFormatSettings* settings, LONG pass,
                                                  AM_MEDIA_TYPE* context)
{
    CPSAutoLock lock(m_lock);
    if (!settings)
        return E_POINTER;
    const bool changeRate = settings->bChangeFrameRate.GetValue();
    const double rate = settings->dFrameRate.GetValue();
    // Each filter goes in directly before the encoder, or at the end of the WMV chain, so calling
    // the corrector first gives the order corrector, resizer, encoder.
    const auto insertBoth = [&](LONG width, LONG height) {
        HRESULT result = InsertFrameRateCorrector(changeRate, rate);
        return SUCCEEDED(result) ? InsertResizer(settings, width, height) : result;
    };
    // True when the request must be refused by the codecs that know a single pass: the pass is not
    // 0, or context is null. The context is not used otherwise.
    const bool onePassOnly = pass != 0 || !context;
    if (m_zrv5 || m_avc || m_flv) {
        if (pass < 0 || pass > 2)
            return E_INVALIDARG;
        // Pass 2 runs on the chain that pass 1 arranged, so the filters are not inserted again.
        if (pass != 2) {
            LONG width = 0;
            LONG height = 0;
            if (m_zrv5) {
                width = m_zrv5->iResize_width.GetValue();
                height = m_zrv5->iResize_height.GetValue();
            } else if (m_avc) {
                width = m_avc->iResize_width.GetValue();
                height = m_avc->iResize_height.GetValue();
            } else {
                width = m_flv->iResize_width.GetValue();
                height = m_flv->iResize_height.GetValue();
            }
            const HRESULT hr = insertBoth(width, height);
            if (FAILED(hr))
                return hr;
        }
        if (m_zrv5)
            return ConfigureZrv5(pass);
        if (m_avc)
            return ConfigureAvc(pass);
        return ConfigureFlv(pass);
    }
    if (m_wmv) {
        if (pass != 0)
            return E_INVALIDARG;
        const HRESULT hr = insertBoth(m_wmv->iResize_width.GetValue(), m_wmv->iResize_height.GetValue());
        if (FAILED(hr))
            return hr;
        return m_wmv->bUseExternalEncoder ? E_INVALIDARG : S_OK;
    }
    if (m_mjpeg) {
        if (onePassOnly)
            return E_INVALIDARG;
        const HRESULT hr = insertBoth(m_mjpeg->iResize_width.GetValue(), m_mjpeg->iResize_height.GetValue());
        return SUCCEEDED(hr) ? ConfigureMjpeg() : hr;
    }
    if (m_mpeg1) {
        if (onePassOnly)
            return E_INVALIDARG;
        const HRESULT hr = insertBoth(m_mpeg1->iResize_width.GetValue(), m_mpeg1->iResize_height.GetValue());
        return SUCCEEDED(hr) ? ConfigureMpeg(1) : hr;
    }
    if (m_mpeg2) {
        if (onePassOnly)
            return E_INVALIDARG;
        const HRESULT hr = insertBoth(m_mpeg2->iResize_width.GetValue(), m_mpeg2->iResize_height.GetValue());
        return SUCCEEDED(hr) ? ConfigureMpeg(2) : hr;
    }
    // Reached when no codec pointer is set, for example before BuildChain.
    return E_INVALIDARG;
}

HRESULT CRavloBEBaseVideoStream::GetOutputPin(IPin** pin)
{
    CPSAutoLock lock(m_lock);
    if (!pin)
        return E_POINTER;
    *pin = nullptr;
    // The global qualifier is needed because the plain name would find this method and not the
    // graph helper.
    if (m_encoder)
        return ::GetOutputPin(m_encoder, 0, pin);
    if (!m_wmv)
        return E_FAIL;
    // Without an encoder the last filter supplies the pin. The resizer sits behind the corrector,
    // so it is asked first.
    if (m_resizer)
        return ::GetOutputPin(m_resizer, 0, pin);
    if (m_corrector)
        return ::GetOutputPin(m_corrector, 0, pin);
    if (!m_passThroughPin)
        return E_POINTER;
    return m_passThroughPin.CopyTo(pin);
}

HRESULT CRavloBEBaseVideoStream::InsertFrameRateCorrector(bool change, double rate)
{
    IGraphBuilder* builder = m_graph->GetGraphBuilder();
    // With an encoder, front is its input and lies downstream of the new corrector. Without one,
    // it is the output pin that ends the chain and lies upstream. The two linking branches below
    // differ for this reason.
    ComPtr<IPin> front;
    HRESULT hr = S_OK;
    if (m_encoder) {
        hr = GetInputPin(m_encoder, 0, &front);
        if (FAILED(hr))
            return hr;
    } else {
        if (!m_passThroughPin)
            return E_INVALIDARG;
        front = m_passThroughPin;
    }
    VIDEOINFOHEADER2 info;
    // A header that cannot be read becomes all zeros, which the test below treats as an unknown
    // rate.
    if (FAILED(GetPinVideoInfo2(front, &info)))
        std::memset(&info, 0, sizeof(info));
    const bool rateInRange = rate >= MIN_FRAME_RATE && rate <= MAX_FRAME_RATE;
    double outputRate = FALLBACK_FRAME_RATE;
    // A source with a known rate gets a corrector only on request. One with an unknown rate gets
    // it even when no change was asked for, so that the stream has a definite rate. For example,
    // 400000 units give 25 frames per second.
    if (info.AvgTimePerFrame >= KNOWN_RATE_MIN_FRAME_TIME) {
        const double sourceRate = 10'000'000.0 / static_cast<double>(info.AvgTimePerFrame);
        if (!change)
            return S_OK;
        const bool ntsc = info.dwPictAspectRatioX == NTSC_ASPECT_X && info.dwPictAspectRatioY == NTSC_ASPECT_Y &&
                          info.AvgTimePerFrame == NTSC_FRAME_TIME;
        // The NTSC picture skips the same-rate shortcut: at 333667 units with 29.97 requested, it
        // still gets the corrector.
        if (!ntsc && std::fabs(sourceRate - rate) < SAME_FRAME_RATE)
            return S_OK;
        // A rate out of range is an error only here. With an unknown source rate it gives way to
        // the fallback of 25.
        if (!rateInRange)
            return E_INVALIDARG;
        outputRate = rate;
    } else if (change && rateInRange) {
        outputRate = rate;
    }

    ComPtr<IPin> upstream;
    MediaType oldType;
    // The peer and the type must be read now, because both are lost once the pins are disconnected
    // below.
    if (m_encoder) {
        hr = ConnectedPin(front, upstream);
        if (SUCCEEDED(hr))
            hr = ConnectionType(front, oldType);
        if (FAILED(hr))
            return hr;
    }
    if (!m_corrector) {
        hr = m_graph->AddFilterByCLSID(CLSID_VxFrameRateCorrector, m_corrector.ReleaseAndGetAddressOf(),
                                       u"VXFrameRateCorrector");
        if (FAILED(hr))
            return hr;
    }
    ComPtr<IFrameRateCorrector> config;
    hr = m_corrector.As(IID_IFrameRateCorrector, &config);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> correctorIn;
    ComPtr<IPin> correctorOut;
    hr = GetInputPin(m_corrector, 0, &correctorIn);
    if (SUCCEEDED(hr))
        hr = ::GetOutputPin(m_corrector, 0, &correctorOut);
    if (FAILED(hr))
        return hr;

    if (m_encoder) {
        // Disconnect acts on one pin only, so both ends of the old link have to be released.
        builder->Disconnect(upstream);
        builder->Disconnect(front);
        MediaType picked;
        // When the upstream pin offers none of the wanted subtypes, the type that the old link
        // carried is tried.
        if (FAILED(PickLinkType(upstream, LinkSubtypes(IsMjpeg()), VIDEOTYPE_PROGRESSIVE_VIDEOINFO2,
                                VIDEOTYPE_VIDEOINFO, picked)))
            picked = oldType;
        const HRESULT direct = builder->ConnectDirect(upstream, correctorIn, &picked);
        hr = config->SetOutputFrameRate(outputRate);
        if (FAILED(hr))
            return hr;
        // A refused direct link is not final: after the rate has been set, Connect tries again and
        // may add a converter.
        if (FAILED(direct)) {
            hr = builder->Connect(upstream, correctorIn);
            if (FAILED(hr))
                return hr;
        }
        return builder->Connect(correctorOut, front);
    }
    MediaType picked;
    // There is no earlier link whose type could be reused here, so finding no suitable type ends
    // the call.
    hr = PickLinkType(front, LinkSubtypes(false), VIDEOTYPE_VIDEOINFO, VIDEOTYPE_VIDEOINFO, picked);
    if (FAILED(hr))
        return hr;
    if (FAILED(builder->ConnectDirect(front, correctorIn, &picked))) {
        hr = builder->Connect(front, correctorIn);
        if (FAILED(hr))
            return hr;
    }
    hr = config->SetOutputFrameRate(outputRate);
    if (FAILED(hr))
        return hr;
    // The corrector's output is still unconnected; the resizer or GetOutputPin continues from it.
    m_passThroughPin = correctorOut;
    return S_OK;
}

HRESULT CRavloBEBaseVideoStream::InsertResizer(CRavloBECmFileFormatSettings* settings, LONG width, LONG height)
{
    IGraphBuilder* builder = m_graph->GetGraphBuilder();
    // -1 stands for no selection and is replaced by a default further down, after the check that
    // may make the resizer unnecessary.
    LONG enhance = SelectedOr(settings->eImageEnhanceMode, -1);
    LONG mode = SelectedOr(settings->eResizeMode, -1);
    ComPtr<IPin> encoderIn;
    ComPtr<IPin> encoderOut;
    ComPtr<IPin> upstream;
    HRESULT hr = S_OK;
    if (m_encoder) {
        hr = GetInputPin(m_encoder, 0, &encoderIn);
        if (SUCCEEDED(hr))
            hr = ::GetOutputPin(m_encoder, 0, &encoderOut);
        // This finds the corrector's output if one was inserted, otherwise whatever pin BuildChain
        // connected to the encoder.
        if (SUCCEEDED(hr))
            hr = ConnectedPin(encoderIn, upstream);
        if (FAILED(hr))
            return hr;
        builder->Disconnect(upstream);
        builder->Disconnect(encoderIn);
    } else {
        if (!m_passThroughPin)
            return E_INVALIDARG;
        upstream = m_passThroughPin;
    }
    VIDEOINFOHEADER2 info;
    if (FAILED(GetPinVideoInfo2(upstream, &info)))
        std::memset(&info, 0, sizeof(info));
    // The height can be negative for top-down pictures, hence labs. The aspect fields must equal
    // the size too: a 720 by 480 source with aspect 720:480 needs no resizer, while the same size
    // with aspect 4:3 goes through it.
    if (info.bmiHeader.biWidth == width && std::labs(info.bmiHeader.biHeight) == height &&
        static_cast<LONG>(info.dwPictAspectRatioX) == width && static_cast<LONG>(info.dwPictAspectRatioY) == height) {
        // The link to the encoder was taken apart above and has to be restored before leaving.
        return m_encoder ? builder->Connect(upstream, encoderIn) : S_OK;
    }
    if (enhance == -1)
        enhance = RESIZER_ENHANCE_FAST;
    if (mode == -1)
        mode = RESIZER_MODE_LETTERBOX;
    // This mode overrides the selected enhancement, so it must come after the defaults.
    if (mode == RESIZER_MODE_STRETCH_BORDERS)
        enhance = RESIZER_ENHANCE_FAST;
    if (!m_resizer) {
        hr = m_graph->AddFilterByCLSID(CLSID_VxVideoResizer, m_resizer.ReleaseAndGetAddressOf(), u"Video Resizer");
        if (FAILED(hr))
            return hr;
    }
    // The output is released before the input gets a new picture. ReconnectEncoderOutput acts only
    // on a connected output, so it finds nothing to do right after this.
    if (m_encoder)
        builder->Disconnect(encoderOut);
    ComPtr<IPin> resizerIn;
    ComPtr<IPin> resizerOut;
    hr = GetInputPin(m_resizer, 0, &resizerIn);
    if (SUCCEEDED(hr))
        hr = ::GetOutputPin(m_resizer, 0, &resizerOut);
    if (FAILED(hr))
        return hr;
    MediaType picked;
    // Only direct links are tried for the resizer's input, so no converter can slip in ahead of
    // it.
    hr = PickLinkType(upstream, LinkSubtypes(IsMjpeg()), VIDEOTYPE_PROGRESSIVE_VIDEOINFO2, VIDEOTYPE_VIDEOINFO,
                      picked);
    if (SUCCEEDED(hr))
        hr = builder->ConnectDirect(upstream, resizerIn, &picked);
    // The retry covers both a missing type and a refused link. It offers RGB alone, which helps
    // when the YUV type picked first was turned down.
    if (FAILED(hr)) {
        hr = PickLinkType(upstream, LinkSubtypes(true), VIDEOTYPE_PROGRESSIVE_VIDEOINFO2, VIDEOTYPE_VIDEOINFO,
                          picked);
        if (SUCCEEDED(hr))
            hr = builder->ConnectDirect(upstream, resizerIn, &picked);
        if (FAILED(hr))
            return hr;
    }
    // The resizer is fully set up before its output is linked, and the first refused value ends
    // the call.
    ComPtr<IVideoResizer> config;
    hr = m_resizer.As(IID_IVideoResizer, &config);
    if (SUCCEEDED(hr))
        hr = config->SetEnhanceMode(enhance);
    if (SUCCEEDED(hr))
        hr = config->SetOutputSize(width, height);
    if (SUCCEEDED(hr))
        hr = config->SetResizeMode(mode);
    if (SUCCEEDED(hr))
        hr = config->SetResizing(1);
    if (FAILED(hr))
        return hr;
    CRavloBECmVideoSettingMPEG1* mpeg1 = m_mpeg1;
    CRavloBECmVideoSettingMPEG2* mpeg2 = m_mpeg2;
    // Only the two MPEG codecs pass a display aspect on. A resizer without the second interface is
    // accepted, but one that refuses the code fails the call.
    if (mpeg1 || mpeg2) {
        ComPtr<IVideoResizerAspect> aspect;
        if (SUCCEEDED(m_resizer.As(IID_IVideoResizerAspect, &aspect))) {
            hr = aspect->SetMpegAspectCode(MpegAspectCode(mpeg1 ? mpeg1->eDisplayAspectRatio
                                                                : mpeg2->eDisplayAspectRatio));
            if (FAILED(hr))
                return hr;
        }
    }
    if (m_encoder)
        return builder->Connect(resizerOut, encoderIn);
    // The end of the WMV chain moves to the resizer, which GetOutputPin then reports.
    m_passThroughPin = resizerOut;
    return S_OK;
}

// Reconnect breaks and remakes the link, so the type is agreed again after the encoder's
// parameters have changed. This is a best effort: an unconnected output is left alone and errors
// are not reported.
void CRavloBEBaseVideoStream::ReconnectEncoderOutput()
{
    ComPtr<IPin> output;
    if (FAILED(::GetOutputPin(m_encoder, 0, &output)))
        return;
    ComPtr<IPin> peer;
    if (SUCCEEDED(output->ConnectedTo(&peer)))
        m_graph->GetGraphBuilder()->Reconnect(output);
}

HRESULT CRavloBEBaseVideoStream::BuildZrv5Block(Zrv5EncoderBlock* block)
{
    CRavloBECmVideoSettingZRV5& s = *m_zrv5;
    // Fields not written below stay 0, among them the pass and the statistics path, which
    // ConfigureZrv5 fills in for a first pass.
    std::memset(block, 0, sizeof(*block));
    block->version = static_cast<INT>(ZRV5_CONFIGURATION_VERSION);
    block->profile = SelectedOr(s.profile, 0);
    block->quantizationMode = SelectedOr(s.quantizationMode, 0);
    block->bFrames = s.bBFrames.GetValue() ? 1 : 0;
    block->numBFrames = s.iNumBFrames.GetValue();
    block->useQuantizer = s.bUseQuant.GetValue() ? 1 : 0;
    block->kilobits = s.iBitrate.GetValue();
    ULONG quant = s.dwQuant.GetValue();
    // The percentage is held to 1..100 and mapped to a falling quantizer: 1 gives 30.7, 50 gives
    // 16 and 100 gives 1.
    if (quant < 1)
        quant = 1;
    if (quant > 100)
        quant = 100;
    block->quantizer = static_cast<float>(31.0 - static_cast<double>(quant) * 30.0 / 100.0);
    block->quality = SelectedOr(s.quality, ZRV5_QUALITY_WHEN_NONE);
    block->keyFrameInterval = s.iKFInterval.GetValue();
    block->constant308 = ZRV5_CONSTANT_308;
    block->quarterPel = s.bQuarterpel.GetValue() ? 1 : 0;
    block->interlaced = SelectedOr(s.interlaced, 0);
    block->resizeMethod = SelectedOr(s.eResize_method, 0);
    block->fourcc = SelectedOr(s.fourcc, ZRV5_FOURCC_WHEN_NONE);
    block->rcDeviation = static_cast<float>(s.dRCDeviation.GetValue());
    block->psychovisualLevel = SelectedOr(s.psychovisualLevel, 0);
    block->constant400 = 1;
    block->constant404 = 1;
    block->contentType = SelectedOr(s.contentType, 0);

    if (block->resizeMethod == ZRV5_RESIZE_OFF)
        return S_OK;
    block->resize = 1;
    LONG width = s.iResize_width.GetValue();
    LONG height = s.iResize_height.GetValue();
    ComPtr<IPin> input;
    VideoStreamRecord record;
    // If the source cannot be read, the cleared record fails the aspect test below, so the width
    // and height from the settings are used as they are.
    bool read = SUCCEEDED(GetInputPin(m_encoder, 0, &input)) && SUCCEEDED(GetVideoStreamInfo(input, &record));
    if (!read)
        std::memset(&record, 0, sizeof(record));
    const double sourceWidth = record.lWidth;
    const double sourceHeight = std::labs(record.lHeight);
    if (s.bKeepAspectRatio.GetValue() && record.dwAspectX >= 1 && record.dwAspectY >= 1) {
        // The aspect from SetSourceAspect takes precedence over the one in the stream when both
        // its parts are at least 1.
        const double display = m_sourceAspectWidth >= 1 && m_sourceAspectHeight >= 1
                                   ? static_cast<double>(m_sourceAspectWidth) / static_cast<double>(m_sourceAspectHeight)
                                   : static_cast<double>(record.dwAspectX) / static_cast<double>(record.dwAspectY);
        // With no width there is nothing to derive a height from, so resizing is switched off.
        if (width < 1) {
            block->resize = 0;
            height = static_cast<LONG>(sourceHeight);
        } else if (sourceWidth >= 1 && sourceHeight >= 1) {
            // The factor is the shape of one source pixel. For 720 by 576 shown at 16:9 it is 1.78
            // / 1.25, about 1.42; a width of 500 then gives 281.25, cut to 281.
            const double factor = display / (sourceWidth / sourceHeight);
            height = static_cast<LONG>(width * sourceHeight / (sourceWidth * factor));
        } else {
            // With the aspect known but not the source size, the height follows from the display
            // aspect alone.
            height = static_cast<LONG>(width / display);
        }
    }
    // A size of 0 asks for none: the picture keeps the source's size, as
    // the resizer of the other codecs leaves it, where the encoder would
    // refuse the block.
    if (block->resize && (width < 1 || height < 1)) {
        block->resize = 0;
        return S_OK;
    }
    // Alignment comes after the height has been derived, so the final ratio can differ slightly
    // from the exact one.
    width = AlignPictureSize(width, m_alignment);
    height = AlignPictureSize(height, m_alignment);
    block->resizeWidth = width;
    block->resizeHeight = height;
    // The aligned size is compared, since it is the size the encoder would produce. If it equals
    // the source's, scaling is switched off.
    if (read && width == record.lWidth && height == std::labs(record.lHeight))
        block->resize = 0;
    return S_OK;
}

HRESULT CRavloBEBaseVideoStream::ConfigureZrv5(LONG pass)
{
    if (!m_encoder)
        return E_POINTER;
    // A new run must not pick up the parameters kept from an earlier first pass.
    if (pass == 0 || pass == 1)
        m_firstPassBlock.reset();
    ComPtr<IZrv5Configuration> config;
    HRESULT hr = m_encoder.As(IID_IZrv5Configuration, &config);
    if (FAILED(hr))
        return hr;
    // The version has to be filled in even for a read. The values read are not used, but a failed
    // exchange ends the call before anything is written.
    Zrv5EncoderBlock current = {};
    current.version = static_cast<INT>(ZRV5_CONFIGURATION_VERSION);
    hr = config->ExchangeParameters(ZRV5_CONFIGURATION_READ, &current, 0);
    if (FAILED(hr))
        return hr;
    Zrv5EncoderBlock block;
    // The second pass repeats the first pass's block, with its statistics path, and changes only
    // the pass number, even if the settings have changed since. The kept block serves once.
    if (pass == 2 && m_firstPassBlock) {
        block = *m_firstPassBlock;
        block.pass = ZRV5_PASS_SECOND;
        m_firstPassBlock.reset();
    } else {
        hr = BuildZrv5Block(&block);
        if (FAILED(hr))
            return hr;
        if (pass == 1) {
            block.pass = ZRV5_PASS_FIRST;
            // The copy fails if the path and its terminator do not fit the field, so a shortened
            // path does not reach the encoder.
            hr = StringCchCopyA(block.statisticsPath, ZRV5_PATH_CHARS, m_statisticsPath.c_str());
            if (FAILED(hr))
                return hr;
            // The block is kept before the exchange, so the second pass starts from the values
            // built here and not from those the encoder reads back.
            m_firstPassBlock.reset(new (std::nothrow) Zrv5EncoderBlock(block));
            if (!m_firstPassBlock)
                return E_OUTOFMEMORY;
        }
    }
    hr = config->ExchangeParameters(ZRV5_CONFIGURATION_WRITE, &block, 0);
    if (SUCCEEDED(hr))
        hr = config->ExchangeParameters(ZRV5_CONFIGURATION_READ, &block, 0);
    if (FAILED(hr))
        return hr;
    ReconnectEncoderOutput();
    return S_OK;
}

HRESULT CRavloBEBaseVideoStream::ConfigureAvc(LONG pass)
{
    if (!m_encoder || !m_avc)
        return E_POINTER;
    if (pass == 0 || pass == 1)
        m_firstPassBlock.reset();
    ComPtr<IAvcEncoderConfig> config;
    HRESULT hr = m_encoder.As(IID_IAvcEncoderConfig, &config);
    if (FAILED(hr))
        return hr;
    // This is a reference into the settings object: the mode written here goes into the XML text
    // below and stays in the settings after the call.
    LONG& mode = m_avc->eRateControlMode.lValue;
    if (pass == 0) {
        // All three accepted selections end up as the bitrate mode in a single pass; any other
        // value is refused.
        if (mode != 0 && mode != 100 && mode != 200)
            return E_INVALIDARG;
        mode = AVC_RATE_BITRATE;
    } else {
        mode = pass == 1 ? AVC_RATE_FIRST_PASS : AVC_RATE_SECOND_PASS;
        // The first pass writes this file and the second reads it, so both receive the same path.
        // It must be set before the settings are turned into text.
        m_avc->wsIntermeiateFile.value = Utf8ToUtf16(m_statisticsPath);
    }
    const std::u16string text = Utf8ToUtf16(SaveToXmlString(m_avc));
    if (text.empty())
        return E_FAIL;
    // The caller owns a BSTR passed as an input, so it is freed straight after the call, before
    // the result is checked.
    BSTR bstr = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!bstr)
        return E_OUTOFMEMORY;
    hr = config->SetProfileText(bstr);
    SysFreeString(bstr);
    if (FAILED(hr))
        return hr;
    ReconnectEncoderOutput();
    return S_OK;
}

HRESULT CRavloBEBaseVideoStream::ConfigureFlv(LONG pass)
{
    if (!m_encoder)
        return E_POINTER;
    // A fresh document is filled for each pass. Only the bitrate comes from the settings; the
    // statistics path comes from the stream and the other values are fixed.
    ZRV5x2FLVEncoderDoc doc;
    doc.sTempFileName = Utf8ToUtf16(m_statisticsPath);
    doc.iMinGOPInterval = 5;
    doc.iMaxGOPInterval = 50;
    doc.dBitrateVariance = 0.75;
    doc.iVBVMinBitrate = 0;
    doc.iVBVMaxBitrate = 0;
    doc.iQuality = 85;
    doc.iBitrate = m_flv->iBitrate.GetValue();
    // ConfigureEncoder has already limited the pass to 0..2, so the last case means pass 2.
    doc.sEncodingMode = pass == 0   ? "onepass_abr"
                        : pass == 1 ? "twopass_abr_first_pass"
                                    : "twopass_abr_second_pass";
    doc.sMotionEstimationMethod = "normal";
    ComPtr<IFlvEncoderConfig> config;
    const HRESULT hr = m_encoder.As(IID_IFlvEncoderConfig, &config);
    if (FAILED(hr))
        return hr;
    const std::u16string text = Utf8ToUtf16(SaveToXmlString(&doc));
    if (text.empty())
        return E_FAIL;
    return config->SetSettingsText(text.c_str());
}

HRESULT CRavloBEBaseVideoStream::ConfigureMjpeg()
{
    if (!m_encoder)
        return E_POINTER;
    ComPtr<IMjpegEncoderConfig> config;
    HRESULT hr = m_encoder.As(IID_IMjpegEncoderConfig, &config);
    // The rate mode is chosen first, and a failed step skips the ones after it.
    if (SUCCEEDED(hr))
        hr = config->SetRateMode(MJPEG_RATE_BITRATE);
    if (SUCCEEDED(hr))
        hr = config->SetBitRate(m_mjpeg->iBitrate.GetValue());
    return hr;
}

HRESULT CRavloBEBaseVideoStream::ConfigureMpeg(LONG version)
{
    if (!m_encoder)
        return E_POINTER;
    ComPtr<IMpegVideoEncoderConfig> config;
    HRESULT hr = m_encoder.As(IID_IMpegVideoEncoderConfig, &config);
    if (FAILED(hr))
        return hr;
    // The caller passes 1 or 2, and the matching settings pointer must be set. Profile and level
    // are left out for version 1, because MPEG-1 does not define them.
    hr = config->SetMpegVersion(version);
    if (version == 2) {
        if (SUCCEEDED(hr))
            hr = config->SetProfile(MPEG2_PROFILE_MAIN);
        if (SUCCEEDED(hr))
            hr = config->SetLevel(MPEG2_LEVEL_MAIN);
    }
    if (SUCCEEDED(hr))
        hr = config->SetBitRate(version == 1 ? m_mpeg1->iBitrate.GetValue() : m_mpeg2->iBitrate.GetValue());
    if (SUCCEEDED(hr))
        hr = config->SetGopLength(MPEG_GOP_LENGTH);
    if (SUCCEEDED(hr))
        hr = config->SetIPDistance(MPEG_IP_DISTANCE);
    if (FAILED(hr))
        return hr;
    // Constant bitrate applies to MPEG-1 and to MPEG-2 whenever the selection is missing or is
    // neither of the two known modes.
    INT rateControl = MPEG_RATE_CBR;
    if (version == 2) {
        const LONG brc = SelectedOr(m_mpeg2->eBRCMode, -1);
        if (brc == MPEG2_BRC_VBR)
            rateControl = MPEG_RATE_VBR;
        else if (brc == MPEG2_BRC_ABR)
            rateControl = MPEG_RATE_ABR;
    }
    return config->SetRateControl(rateControl);
}
