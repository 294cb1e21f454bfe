#include "SplitterFixtures.h"

#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#define PICTURE "-f lavfi -i testsrc=size=160x120:rate=10:duration=1 "
#define SOUND "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 "
#define DV_INPUTS "-f lavfi -i testsrc=size=720x576:rate=25:duration=0.4 -f lavfi -i sine=sample_rate=48000:duration=0.4 "
#define DV_OPTIONS "-c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2"

const SplitterCase kSplitterCases[] = {
    {{"mpeg4-mp3.avi", PICTURE SOUND, "-c:v mpeg4 -g 5 -c:a libmp3lame"}, MEDIASUBTYPE_Avi, CLSID_TestAviSplitter},
    {{"mjpeg-pcm.avi", PICTURE SOUND, "-c:v mjpeg -pix_fmt yuvj420p -c:a pcm_s16le"}, MEDIASUBTYPE_Avi,
     CLSID_TestAviSplitter},
    {{"dv-type2.avi", DV_INPUTS, DV_OPTIONS}, MEDIASUBTYPE_Avi, CLSID_TestAviSplitter},
    {{"raw.dv", DV_INPUTS, DV_OPTIONS " -f dv"}, GUID_NULL, CLSID_TestDvSplitter},
    {{"pcm.wav", SOUND, "-c:a pcm_s16le"}, MEDIASUBTYPE_WAVE, CLSID_TestWaveParser},
    {{"ima.wav", SOUND, "-c:a adpcm_ima_wav"}, MEDIASUBTYPE_WAVE, CLSID_TestWaveParser},
    {{"g726.wav", "-f lavfi -i sine=sample_rate=8000:duration=1", "-c:a g726 -b:a 32k"}, MEDIASUBTYPE_WAVE,
     CLSID_TestWaveParser},
    {{"vcd.mpg", PICTURE "-f lavfi -i sine=sample_rate=44100:duration=1", "-c:v mpeg1video -r 25 -c:a mp2 -f vcd"},
     MEDIASUBTYPE_MPEG1System, CLSID_TestMpegDemuxer},
    {{"mpeg2-ac3.vob", PICTURE "-f lavfi -i sine=sample_rate=48000:duration=1", "-c:v mpeg2video -c:a ac3 -f vob"},
     MEDIASUBTYPE_MPEG2_PROGRAM, CLSID_TestMpegDemuxer},
    {{"mpeg2-mp2.mpg", PICTURE "-f lavfi -i sine=sample_rate=48000:duration=1", "-c:v mpeg2video -c:a mp2 -f vob"},
     MEDIASUBTYPE_MPEG2_PROGRAM, CLSID_TestMpegDemuxer},
    {{"mpeg2.ts", PICTURE "-f lavfi -i sine=sample_rate=48000:duration=1", "-c:v mpeg2video -c:a mp2 -f mpegts"},
     MEDIASUBTYPE_MPEG2_TRANSPORT, CLSID_TestMpegDemuxer},
    {{"h264-aac.mp4", PICTURE SOUND, "-c:v libx264 -preset ultrafast -c:a aac"}, GUID_NULL, CLSID_NULL},
    {{"mpeg4.mp4", PICTURE, "-c:v mpeg4"}, GUID_NULL, CLSID_NULL},
    {{"h263.3gp", "-f lavfi -i testsrc=size=176x144:rate=10:duration=1 -f lavfi -i sine=sample_rate=8000:duration=1",
      "-c:v h263 -c:a aac -ac 1"},
     GUID_NULL, CLSID_NULL},
    {{"flv1-mp3.flv", PICTURE SOUND, "-c:v flv1 -c:a libmp3lame"}, GUID_NULL, CLSID_TestFlashDemuxer},
    {{"wmv2-wma2.wmv", PICTURE SOUND, "-c:v wmv2 -c:a wmav2"}, MEDIASUBTYPE_Asf, CLSID_NULL},
    {{"alone.mp3", SOUND, "-c:a libmp3lame"}, MEDIASUBTYPE_MPEG1Audio, CLSID_TestMpegDemuxer},
};

const std::size_t kSplitterCaseCount = std::size(kSplitterCases);
