/*
 * Holds the table behind the parameterised splitter tests, pairing each fixture with a media
 * subtype and the class of the splitter to open it with. SplitterGraph::Open uses that class only
 * when the source turns out to be a plain byte reader.
 */
#include "SplitterFixtures.h"

#include "Platform/DirectShow/Interfaces/MediaGuids.h"

// Tests also pick rows by position: the seeking test uses row 1 and the stream selection tests row
// 8, so a row inserted before those shifts what they open.
const SplitterCase kSplitterCases[] = {
    {Fixture::SplitterAviMpeg4Mp3, MEDIASUBTYPE_Avi, CLSID_TestAviSplitter},
    {Fixture::SplitterAviMjpegPcm, MEDIASUBTYPE_Avi, CLSID_TestAviSplitter},
    {Fixture::SplitterAviDvType2, MEDIASUBTYPE_Avi, CLSID_TestAviSplitter},
    {Fixture::SplitterRawDv, GUID_NULL, CLSID_TestDvSplitter},
    {Fixture::SplitterWavePcm, MEDIASUBTYPE_WAVE, CLSID_TestWaveParser},
    {Fixture::SplitterWaveImaAdpcm, MEDIASUBTYPE_WAVE, CLSID_TestWaveParser},
    {Fixture::SplitterWaveG726, MEDIASUBTYPE_WAVE, CLSID_TestWaveParser},
    {Fixture::SplitterVideoCd, MEDIASUBTYPE_MPEG1System, CLSID_TestMpegDemuxer},
    {Fixture::SplitterVobMpeg2Ac3, MEDIASUBTYPE_MPEG2_PROGRAM, CLSID_TestMpegDemuxer},
    {Fixture::SplitterVobMpeg2Mp2, MEDIASUBTYPE_MPEG2_PROGRAM, CLSID_TestMpegDemuxer},
    {Fixture::SplitterTransportMpeg2, MEDIASUBTYPE_MPEG2_TRANSPORT, CLSID_TestMpegDemuxer},
    {Fixture::SplitterMp4H264Aac, GUID_NULL, CLSID_NULL},
    {Fixture::SplitterMp4Mpeg4, GUID_NULL, CLSID_NULL},
    {Fixture::Splitter3gpH263Aac, GUID_NULL, CLSID_NULL},
    {Fixture::SplitterFlvFlv1Mp3, GUID_NULL, CLSID_TestFlashDemuxer},
    {Fixture::SplitterWmvWmv2Wma2, MEDIASUBTYPE_Asf, CLSID_NULL},
    {Fixture::SplitterMp3Alone, MEDIASUBTYPE_MPEG1Audio, CLSID_TestMpegDemuxer},
};

const std::size_t kSplitterCaseCount = std::size(kSplitterCases);
