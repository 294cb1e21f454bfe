/*
 * Picks one of four fixed conversions by name, then either pushes its numbers into DirectShow
 * encoders and a writer or renders them as ffmpeg options. FindTarget hands out a row of TARGETS,
 * and that row drives the other public calls. The two encoder functions branch on the row's name
 * to a helper, which asks the filter for its own configuration interface and gives up with
 * E_NOINTERFACE if there is none. Constants used on both sides, such as the AVC level and the FLV
 * tolerance, keep encoder and tool on the same values.
 */
#include "ConversionTarget.h"

#include "Filters/VxLameWrapper/LameEncoderConfig.h"
#include "Filters/ZRV5AACEncoder/AacEncoderConfig.h"
#include "Filters/ZRV5H263Decoder/FlvEncoderConfig.h"
#include "Filters/ZRV5Mpeg2Codec/MpegVideoEncoderConfig.h"
#include "Filters/ZRV5MpegAudioCodec/MpegLayer2EncoderConfig.h"
#include "Filters/ZRV5x2Codec/AvcEncoderConfig.h"
#include "Filters/zrv5_dshow/Zrv5Configuration.h"
#include "Filters/zrv5_dshow/Zrv5EncoderBlock.h"
#include "Media/Filters/MuxInterfaces.h"
#include "Platform/Com/Bstr.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Win32/CodePageText.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace conversionbench {

namespace {

// MPEG-2 variable rate may peak at twice the rate, in a buffer of at most
// 1,835,008 bits (DVD's VBV size).
constexpr int MPEG2_PEAK_FACTOR = 2;
// Only FfmpegOutputOptions uses the peak factor and this limit. The type is long long because
// std::min there needs two arguments of one type.
constexpr long long MPEG2_MAX_VBV_BITS = 1835008;
constexpr int MPEG_AUDIO_VERSION_1 = 1;
constexpr int MPEG_AUDIO_LAYER_2 = 2;
constexpr int MPEG_AUDIO_STEREO = 0;
constexpr int MPEG_AUDIO_CBR = 1;
constexpr LONG AVC_PROFILE_MAIN = 77;
constexpr LONG AVC_LEVEL_3 = 30;
constexpr int AVC_REFERENCE_FRAMES = 2;
constexpr INT ZRV5_FOURCC_XVID = 2;
// "mbd bits" in FFmpeg's terms.
constexpr INT ZRV5_QUALITY_BITS = 2;
constexpr int FLV_MIN_KEY_INTERVAL = 5;
constexpr double FLV_RATE_TOLERANCE = 0.75;
constexpr const char* DVD_PACKET_SIZE = "2048";
constexpr const char* DVD_MUX_RATE = "10080000";

// Rows are filled by position and must follow the member order of ConversionTarget. A new name
// also needs its own branches below, or it falls through to the FLV video encoder, the LAME audio
// encoder and a writer left as it is.
const ConversionTarget TARGETS[] = {
    {"dvd", 720, 576, 25.0, 5000, 15, 2, 48000, 2, 224, CLSID_Zrv5MpegVideoEncoder, CLSID_ZRV5MpegLayer2Encoder,
     CLSID_VxMpegMuxer, "mpeg2video", "mp2"},
    {"mp4", 640, 480, 25.0, 1500, 250, 2, 48000, 2, 128, CLSID_Zrv5AvcEncoder, CLSID_ZRV5AacEncoder, CLSID_VxMp4Writer,
     "h264", "aac"},
    {"avi", 640, 480, 25.0, 1500, 250, 1, 44100, 2, 128, CLSID_Zrv5VideoEncoder, CLSID_VxLameWrapper,
     CLSID_VxAviWriterMS, "mpeg4", "mp3"},
    {"flv", 320, 240, 15.0, 500, 50, 0, 44100, 2, 128, CLSID_Zrv5FlvEncoder, CLSID_VxLameWrapper, CLSID_VxFlvMuxer,
     "flv1", "mp3"},
};

// The result of As is dropped, so a missing interface shows only as a null pointer, which callers
// must test before use.
template <class Config>
ComPtr<Config> Query(IBaseFilter* filter, REFIID iid)
{
    ComPtr<Config> config;
    ComPtr<IBaseFilter>(filter).As(iid, &config);
    return config;
}

bool Is(const ConversionTarget& target, const char* name)
{
    return std::strcmp(target.name, name) == 0;
}

HRESULT ConfigureMpeg2(const ConversionTarget& t, IBaseFilter* encoder)
{
    ComPtr<IMpegVideoEncoderConfig> config = Query<IMpegVideoEncoderConfig>(encoder, IID_IMpegVideoEncoderConfig);
    if (!config)
        return E_NOINTERFACE;
    // Each setter runs only while the previous result is a success, so the first failure skips the
    // rest and is what the caller gets.
    HRESULT hr = config->SetMpegVersion(2);
    if (SUCCEEDED(hr))
        hr = config->SetProfile(MPEG2_PROFILE_MAIN);
    if (SUCCEEDED(hr))
        hr = config->SetLevel(MPEG2_LEVEL_MAIN);
    if (SUCCEEDED(hr))
        hr = config->SetBitRate(t.videoKilobits);
    if (SUCCEEDED(hr))
        hr = config->SetGopLength(t.keyFrameInterval);
    // The distance runs from one reference picture to the next, one more than the B pictures
    // between them: DVD's 2 gives 3, and 0 would give 1.
    if (SUCCEEDED(hr))
        hr = config->SetIPDistance(t.bFrames + 1);
    if (SUCCEEDED(hr))
        hr = config->SetRateControl(MPEG_RATE_VBR);
    return hr;
}

HRESULT ConfigureAvc(const ConversionTarget& t, IBaseFilter* encoder)
{
    ComPtr<IAvcEncoderConfig> config = Query<IAvcEncoderConfig>(encoder, IID_IAvcEncoderConfig);
    if (!config)
        return E_NOINTERFACE;
    // The profile object serves only to produce the settings text: it is filled, saved as XML,
    // converted to UTF-16 and dropped on return. Members not assigned here keep what its
    // constructor gave them.
    ZRV5x2PropertyAVCProfile profile;
    profile.eAVCProfile.lValue = AVC_PROFILE_MAIN;
    profile.eAVCLevel.lValue = AVC_LEVEL_3;
    profile.iBitrate.value = t.videoKilobits;
    profile.iMaxKeyFrameInterval.value = t.keyFrameInterval;
    profile.bUseBFrames.value = t.bFrames > 0;
    profile.iNumberOfBFrames.value = t.bFrames;
    profile.bUseCabac.value = true;
    profile.iAVCNbOfRefFrames.value = AVC_REFERENCE_FRAMES;
    profile.bResize.value = false;
    const std::u16string text = Utf8ToUtf16(SaveToXmlString(&profile));
    // SysAllocStringLen returns null when memory runs out. The string stays ours, so it is freed
    // after the call whether or not SetProfileText succeeded.
    BSTR bstr = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!bstr)
        return E_OUTOFMEMORY;
    const HRESULT hr = config->SetProfileText(bstr);
    SysFreeString(bstr);
    return hr;
}

HRESULT ConfigureZrv5(const ConversionTarget& t, IBaseFilter* encoder)
{
    ComPtr<IZrv5Configuration> config = Query<IZrv5Configuration>(encoder, IID_IZrv5Configuration);
    if (!config)
        return E_NOINTERFACE;
    // Read, change, write back: parameters not assigned below return to the encoder as the read
    // left them. The version goes in before the read, and a failed read ends the call before a
    // mostly zero block can be written.
    Zrv5EncoderBlock block = {};
    block.version = ZRV5_CONFIGURATION_VERSION;
    HRESULT hr = config->ExchangeParameters(ZRV5_CONFIGURATION_READ, &block, 0);
    if (FAILED(hr))
        return hr;
    block.pass = ZRV5_PASS_SINGLE;
    block.useQuantizer = 0;
    block.kilobits = t.videoKilobits;
    block.bFrames = t.bFrames > 0;
    block.numBFrames = t.bFrames;
    block.keyFrameInterval = t.keyFrameInterval;
    block.quality = ZRV5_QUALITY_BITS;
    block.fourcc = ZRV5_FOURCC_XVID;
    block.resize = 0;
    return config->ExchangeParameters(ZRV5_CONFIGURATION_WRITE, &block, 0);
}

HRESULT ConfigureFlv(const ConversionTarget& t, IBaseFilter* encoder)
{
    ComPtr<IFlvEncoderConfig> config = Query<IFlvEncoderConfig>(encoder, IID_IFlvEncoderConfig);
    if (!config)
        return E_NOINTERFACE;
    // The settings travel as one hand-built XML element. The inserted values are all numbers, so
    // nothing needs escaping; the FLV row gives a variance of 0.75, a bitrate of 500 and key
    // intervals of 50 at most and 5 at least.
    std::ostringstream document;
    document << "<ZRV5x2FLVEncoderDoc dBitrateVariance=\"" << FLV_RATE_TOLERANCE << "\" iBitrate=\""
             << t.videoKilobits << "\" iMaxGOPInterval=\"" << t.keyFrameInterval << "\" iMinGOPInterval=\""
             << FLV_MIN_KEY_INTERVAL
             << "\" iQuality=\"85\" iVBVMaxBitrate=\"0\" iVBVMinBitrate=\"0\" sEncodingMode=\"onepass_abr\" "
                "sMotionEstimationMethod=\"normal\" sTempFileName=\"\"/>";
    const std::u16string text = Utf8ToUtf16(document.str());
    return config->SetSettingsText(text.c_str());
}

HRESULT ConfigureLayer2(const ConversionTarget& t, IBaseFilter* encoder)
{
    ComPtr<MpegLayer2EncoderConfig> config = Query<MpegLayer2EncoderConfig>(encoder, IID_MpegLayer2EncoderConfig);
    if (!config)
        return E_NOINTERFACE;
    HRESULT hr = config->SetLayer(MPEG_AUDIO_LAYER_2);
    if (SUCCEEDED(hr))
        hr = config->SetMpegVersion(MPEG_AUDIO_VERSION_1);
    // The bitrate goes in as the table holds it, 224 for DVD, with no scaling as in ConfigureAac.
    if (SUCCEEDED(hr))
        hr = config->SetBitrate(t.audioKilobits);
    if (SUCCEEDED(hr))
        hr = config->SetStereoMode(MPEG_AUDIO_STEREO);
    if (SUCCEEDED(hr))
        hr = config->SetBitrateMode(MPEG_AUDIO_CBR);
    return hr;
}

HRESULT ConfigureAac(const ConversionTarget& t, IBaseFilter* encoder)
{
    ComPtr<AacEncoderConfig> config = Query<AacEncoderConfig>(encoder, IID_AacEncoderConfig);
    if (!config)
        return E_NOINTERFACE;
    // The table holds kilobits and this call gets bits: 128 becomes 128000.
    return config->SetBitrate(t.audioKilobits * 1000);
}

HRESULT ConfigureLame(const ConversionTarget& t, IBaseFilter* encoder)
{
    ComPtr<LameEncoderConfig> config = Query<LameEncoderConfig>(encoder, IID_LameEncoderConfig);
    if (!config)
        return E_NOINTERFACE;
    // The record is zeroed and given its type, version and size before GetConfig sees it. The
    // assignments after that call change only what the target fixes, and the other fields go back
    // as GetConfig left them.
    BE_CONFIG record;
    std::memset(&record, 0, sizeof record);
    record.dwConfig = BE_CONFIG_LAME;
    record.dwStructVersion = BE_CONFIG_VERSION;
    record.dwStructSize = sizeof record;
    HRESULT hr = config->GetConfig(&record);
    if (FAILED(hr))
        return hr;
    // The transformer before the encoder already delivers the output rate.
    record.dwSampleRate = static_cast<DWORD>(t.sampleRate);
    record.dwReSampleRate = 0;
    record.nMode = t.channels == 1 ? BE_MP3_MODE_MONO : BE_MP3_MODE_JSTEREO;
    record.dwBitrate = static_cast<DWORD>(t.audioKilobits);
    record.bEnableVBR = FALSE;
    return config->SetConfig(record);
}

} // namespace

// The whole name must match, case included, so "DVD" finds nothing. The result points into a
// static table: it stays valid until the program ends and must not be freed.
const ConversionTarget* FindTarget(std::string_view name)
{
    for (const ConversionTarget& target : TARGETS)
        if (name == target.name)
            return &target;
    return nullptr;
}

// The last return has no test of its own, so any name but the three above it is treated as FLV.
HRESULT ConfigureVideoEncoder(const ConversionTarget& target, IBaseFilter* encoder)
{
    if (Is(target, "dvd"))
        return ConfigureMpeg2(target, encoder);
    if (Is(target, "mp4"))
        return ConfigureAvc(target, encoder);
    if (Is(target, "avi"))
        return ConfigureZrv5(target, encoder);
    return ConfigureFlv(target, encoder);
}

HRESULT ConfigureAudioEncoder(const ConversionTarget& target, IBaseFilter* encoder)
{
    if (Is(target, "dvd"))
        return ConfigureLayer2(target, encoder);
    if (Is(target, "mp4"))
        return ConfigureAac(target, encoder);
    return ConfigureLame(target, encoder);
}

HRESULT ConfigureWriter(const ConversionTarget& target, IBaseFilter* writer)
{
    if (Is(target, "dvd")) {
        ComPtr<IMpegMuxerSettings> settings = Query<IMpegMuxerSettings>(writer, IID_IMpegMuxerSettings);
        if (!settings)
            return E_NOINTERFACE;
        // The reset comes before the multiplex type, and if it fails its result is returned
        // without trying the type.
        const HRESULT hr = settings->ResetSettings(0);
        return SUCCEEDED(hr) ? settings->SetMultiplexType(MPEG_MUX_DVD) : hr;
    }
    if (Is(target, "mp4")) {
        ComPtr<IMp4WriterSettings> settings = Query<IMp4WriterSettings>(writer, IID_IMp4WriterSettings);
        return settings ? settings->SetFileType(MP4_FILE_TYPE_MP4) : E_NOINTERFACE;
    }
    if (Is(target, "avi")) {
        ComPtr<IWriterFileMode> mode = Query<IWriterFileMode>(writer, IID_IWriterFileMode);
        return mode ? mode->SetFileMode(WRITER_MODE_AVI) : E_NOINTERFACE;
    }
    // FLV has nothing to set on its writer, so the filter is not even queried.
    return S_OK;
}

// Each piece ends in a space so that the next can follow directly. A whole frame rate prints
// without decimals: 25.0 becomes fps=25.
std::string FfmpegOutputOptions(const ConversionTarget& t)
{
    std::ostringstream o;
    // Our chain corrects the rate before it resizes.
    o << "-vf fps=" << t.frameRate << ",scale=" << t.width << ':' << t.height << ":flags=bicubic ";
    o << "-b:v " << t.videoKilobits << "k -g " << t.keyFrameInterval << " -bf " << t.bFrames << ' ';
    if (Is(t, "dvd")) {
        // DVD's 5000 kbit/s gives a -maxrate of 10000k. Its buffer is the smaller of 5,000,000 and
        // 1,835,008 bits, so the limit wins; a rate of 1500 would give 1,500,000.
        o << "-c:v mpeg2video -profile:v " << MPEG2_PROFILE_MAIN << " -level:v " << MPEG2_LEVEL_MAIN << " -maxrate "
          << MPEG2_PEAK_FACTOR * t.videoKilobits << "k -bufsize "
          << std::min(MPEG2_MAX_VBV_BITS, t.videoKilobits * 1000LL) << " -c:a mp2 ";
    } else if (Is(t, "mp4")) {
        o << "-c:v libx264 -profile:v main -level:v " << AVC_LEVEL_3 << " -refs " << AVC_REFERENCE_FRAMES
          << " -x264-params cabac=1 -c:a aac ";
    } else if (Is(t, "avi")) {
        o << "-c:v mpeg4 -vtag XVID -mbd bits -c:a libmp3lame -joint_stereo 1 ";
    } else {
        // For 500 kbit/s the tolerance is 0.75 * 500 * 1000 = 375000. The cast keeps larger
        // results in whole digits, where a double of 1,500,000 would print as 1.5e+06.
        o << "-c:v flv -keyint_min " << FLV_MIN_KEY_INTERVAL << " -bt "
          << static_cast<long long>(FLV_RATE_TOLERANCE * t.videoKilobits * 1000) << " -c:a libmp3lame -joint_stereo 1 ";
    }
    o << "-b:a " << t.audioKilobits << "k -ar " << t.sampleRate << " -ac " << t.channels << ' ';
    // Outside DVD the target's name doubles as ffmpeg's container name, so renaming a row changes
    // this option too.
    if (Is(t, "dvd"))
        o << "-f dvd -packetsize " << DVD_PACKET_SIZE << " -muxrate " << DVD_MUX_RATE;
    else
        o << "-f " << t.name;
    return o.str();
}

} // namespace conversionbench
