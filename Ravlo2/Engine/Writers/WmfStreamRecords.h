#pragma once
// The stream records that describe a Windows Media file to the writer
// filter, filled from the first video and audio streams' codec settings.

#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsIMAADPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsWMAEncoder.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"

#include "Media/Filters/MuxInterfaces.h"

// The record variants by container value.
enum class WmfRecordVariant { Wmv, Asf, Nintendo };

// MP4S, the subtype of MPEG-4 part 2 video in ASF.
inline constexpr GUID MEDIASUBTYPE_WMF_MP4S = {0x5334504D, 0x0000, 0x0010,
                                               {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The video record: WMV settings for the WMV variant, ZRV5 settings otherwise.
void FillWmvVideoRecord(CRavloBECmVideoSettingWMV& settings, double frameRate, LONG width, LONG height,
                        WriterVideoStreamRecord* record);
void FillZrv5VideoRecord(CRavloBECmVideoSettingZRV5& settings, WmfRecordVariant variant, double frameRate,
                         LONG width, LONG height, WriterVideoStreamRecord* record);

// Room for a format block with the extra bytes IMA ADPCM carries.
struct WmfAudioFormat {
    WAVEFORMATEX format;
    BYTE extra[2];
};

// The audio record with its format block; the record points into format.
void FillWmaAudioRecord(CRavloBECmAudioSettingsWMAEncoder& settings, WmfAudioFormat* format,
                        WriterAudioStreamRecord* record);
void FillMp3AudioRecord(CRavloBECmAudioSettingsLameEncoder& settings, WmfAudioFormat* format,
                        WriterAudioStreamRecord* record);
// The IMA ADPCM block before the codec completes it.
void FillImaAdpcmAudioRecord(CRavloBECmAudioSettingsIMAADPCMEncoder& settings, WmfAudioFormat* format,
                             WriterAudioStreamRecord* record);
// E_INVALIDARG for a rate other than 16, 24, 32 or 40 kbit/s.
HRESULT FillG726AudioRecord(CRavloBECmAudioSettingsG726Encoder& settings, WmfAudioFormat* format,
                            WriterAudioStreamRecord* record);
