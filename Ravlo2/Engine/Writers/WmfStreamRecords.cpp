/*
 * Turns codec settings into the video and audio records that the writer filter reads. Each fill
 * function clears its record through a shared start helper and then adds the codec's own values.
 * For audio the order is fixed: StartFormat, then the remaining format fields, then
 * StartAudioRecord, which reads the tag and cbSize from the format and wipes the record. Record
 * fields that differ from the defaults therefore come last.
 */
#include "Ravlo2/Engine/Writers/WmfStreamRecords.h"

#include "Ravlo2/Engine/Streams/AudioSettingValues.h"

#include <cstring>

namespace {

constexpr DWORD BUFFER_WINDOW_MS = 3000;
constexpr DWORD VIDEO_QUALITY = 100;
constexpr WORD WMA_FORMAT_TAG = 0x162;
constexpr WORD WMA_BLOCK_ALIGN = 5945;
constexpr WORD MP3_FORMAT_TAG = 0x55;
constexpr WORD IMA_ADPCM_FORMAT_TAG = 17;
constexpr WORD IMA_ADPCM_BITS = 4;
constexpr WORD IMA_ADPCM_EXTRA = 2;
constexpr WORD G726_FORMAT_TAG = 69;
constexpr DWORD G726_RATE = 8000;

// Copies the terminator too, so "mpeg4" takes six characters. The length is not checked here: a
// name must fit szCodecName including its terminator.
template <class Record>
void SetCodecName(Record* record, const char16_t* name)
{
    std::char_traits<char16_t>::copy(record->szCodecName, name, std::char_traits<char16_t>::length(name) + 1);
}

void StartVideoRecord(WriterVideoStreamRecord* record, double frameRate, LONG width, LONG height)
{
    // Fields a caller does not set afterwards stay zero, such as bEncode and szCodecName.
    std::memset(record, 0, sizeof(*record));
    record->cbSize = sizeof(*record);
    record->dwBufferWindow = BUFFER_WINDOW_MS;
    record->dwQuality = VIDEO_QUALITY;
    record->dFrameRate = frameRate;
    record->lWidth = width;
    record->lHeight = height;
}

// The wave-format subtype whose first field is the tag.
GUID WaveSubtype(WORD tag)
{
    GUID subtype = {0x00000000, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    // Tag 0x55, for example, gives 00000055-0000-0010-8000-00AA00389B71.
    subtype.Data1 = tag;
    return subtype;
}

void StartAudioRecord(WmfAudioFormat* format, WriterAudioStreamRecord* record)
{
    std::memset(record, 0, sizeof(*record));
    record->cbSize = sizeof(*record);
    record->dwBufferWindow = BUFFER_WINDOW_MS;
    record->subtype = WaveSubtype(format->format.wFormatTag);
    // Counts the extra bytes behind the block, so cbSize must be final by now: 18 + 2 = 20 bytes
    // for IMA ADPCM and 18 for the formats that leave cbSize at 0.
    record->cbFormat = static_cast<DWORD>(sizeof(WAVEFORMATEX) + format->format.cbSize);
    record->pFormat = &format->format;
}

void StartFormat(WmfAudioFormat* format, WORD tag, WORD channels, DWORD rate)
{
    std::memset(format, 0, sizeof(*format));
    format->format.wFormatTag = tag;
    format->format.nChannels = channels;
    format->format.nSamplesPerSec = rate;
}

} // namespace

void FillWmvVideoRecord(CRavloBECmVideoSettingWMV& settings, double frameRate, LONG width, LONG height,
                        WriterVideoStreamRecord* record)
{
    StartVideoRecord(record, frameRate, width, height);
    record->bEncode = settings.bUseExternalEncoder ? 0 : 1;
    record->subtype = settings.guidEncoder;
    // The setting counts thousands of bits per second: 1500 becomes 1,500,000.
    record->dwBitrate = static_cast<DWORD>(settings.iBitrate.GetValue() * 1000);
    record->lKeyFrameInterval = settings.iKFInterval.GetValue();
}

// bEncode stays 0 here, unlike in a WMV record without an external encoder. Only the Nintendo
// variant names its codec; for ASF the name stays empty.
void FillZrv5VideoRecord(CRavloBECmVideoSettingZRV5& settings, WmfRecordVariant variant, double frameRate,
                         LONG width, LONG height, WriterVideoStreamRecord* record)
{
    StartVideoRecord(record, frameRate, width, height);
    record->subtype = MEDIASUBTYPE_WMF_MP4S;
    if (variant == WmfRecordVariant::Nintendo)
        SetCodecName(record, u"mpeg4");
    record->dwBitrate = static_cast<DWORD>(settings.iBitrate.GetValue() * 1000);
    record->lKeyFrameInterval = settings.iKFInterval.GetValue();
}

void FillWmaAudioRecord(CRavloBECmAudioSettingsWMAEncoder& settings, WmfAudioFormat* format,
                        WriterAudioStreamRecord* record)
{
    StartFormat(format, WMA_FORMAT_TAG, ChannelsOfStereoMode(settings.eStereoMode, 2),
                static_cast<DWORD>(ChosenValue(settings.vSampletrate)));
    // Kilobits per second become bytes per second: 128 * 1000 / 8 = 16,000.
    format->format.nAvgBytesPerSec = static_cast<DWORD>(ChosenValue(settings.vBitrate) * 1000 / 8);
    format->format.nBlockAlign = WMA_BLOCK_ALIGN;
    format->format.wBitsPerSample = 16;
    StartAudioRecord(format, record);
    record->bEncode = settings.bUseExternalEncoder ? 0 : 1;
    // Replaces the subtype that StartAudioRecord derived from the format tag, so it has to follow
    // that call.
    record->subtype = settings.guidEncoder;
}

void FillMp3AudioRecord(CRavloBECmAudioSettingsLameEncoder& settings, WmfAudioFormat* format,
                        WriterAudioStreamRecord* record)
{
    StartFormat(format, MP3_FORMAT_TAG, ChannelsOfStereoMode(settings.eStereoMode, 2),
                static_cast<DWORD>(ChosenValue(settings.vSampletrate)));
    format->format.nAvgBytesPerSec = static_cast<DWORD>(ChosenValue(settings.vBitrate) * 1000 / 8);
    format->format.nBlockAlign = 1;
    format->format.wBitsPerSample = 16;
    StartAudioRecord(format, record);
}

// On return nBlockAlign and the two extra bytes are still zero. cbSize is set before
// StartAudioRecord so that the extra bytes are counted in cbFormat.
void FillImaAdpcmAudioRecord(CRavloBECmAudioSettingsIMAADPCMEncoder& settings, WmfAudioFormat* format,
                             WriterAudioStreamRecord* record)
{
    StartFormat(format, IMA_ADPCM_FORMAT_TAG, ChannelsOfStereoMode(settings.eStereoMode, 2),
                static_cast<DWORD>(ChosenValue(settings.vSampletrate)));
    format->format.nAvgBytesPerSec = static_cast<DWORD>(ChosenValue(settings.vBitrate));
    format->format.wBitsPerSample = IMA_ADPCM_BITS;
    format->format.cbSize = IMA_ADPCM_EXTRA;
    StartAudioRecord(format, record);
}

HRESULT FillG726AudioRecord(CRavloBECmAudioSettingsG726Encoder& settings, WmfAudioFormat* format,
                            WriterAudioStreamRecord* record)
{
    StartFormat(format, G726_FORMAT_TAG, 1, G726_RATE);
    const DWORD bytesPerSecond = static_cast<DWORD>(ChosenValue(settings.vBitrate) * 1000 / 8);
    // At 8000 mono samples per second each bit per sample costs 1000 bytes per second, so only
    // whole thousands from 2000 to 5000 fit. A rate of 32 gives 4000 and so 4 bits; 20 gives 2500
    // and is refused. On refusal the record is left untouched.
    if (bytesPerSecond % 1000 != 0 || bytesPerSecond < 2000 || bytesPerSecond > 5000)
        return E_INVALIDARG;
    format->format.nAvgBytesPerSec = bytesPerSecond;
    format->format.nBlockAlign = 1;
    format->format.wBitsPerSample = static_cast<WORD>(bytesPerSecond / 1000);
    StartAudioRecord(format, record);
    SetCodecName(record, u"g726");
    return S_OK;
}
