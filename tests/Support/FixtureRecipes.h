#pragma once
// Every media fixture the test programs share, in one table: what each file
// holds and how it is made (by the ffmpeg tool, by GStreamer, or by hand
// where Debian's ffmpeg has no encoder for it).

#include <string>

namespace TestSupport {

enum class Fixture {
    // Three seconds of 176x144 pictures at 25 frames/s and a 440 Hz tone.
    AviMpeg4Mp3,
    Mp4H264Aac,
    MpegProgramMpeg2Mp2,
    MpegSystemMpeg1Mp2,
    TransportMpeg2Mp2,
    WavePcm,
    FlvFlv1Mp3,
    AsfWmv2Wma2,
    // Its key pictures are larger than an ASF data packet.
    AsfMpeg4Wma2,
    Mp3Audio,
    DvRaw,
    // A tenth as long, one interlaced GOP and no audio.
    ShortMpegProgramVideo,
    // A second or less each, with what one decoder needs and little else.
    AviXvidMp3,
    AviMjpegPcm,
    AviDvPcm,
    AviMsmpeg4v3,
    Mp4H264AacShort,
    MpegProgramMpeg2Ac3,
    MpegProgramMpeg1Lpcm,
    MpegProgramDts,
    ThreeGpH263Aac,
    FlvFlv1Mp3Short,
    AsfWmv2Wma2Short,
    InterlacedMpeg2,
    // One stream only, for graphs whose other renderer stays unconnected.
    AviMp3,
    Mp4Aac,
    // Written by hand: Debian's ffmpeg has no AMR encoder.
    AmrNarrowBand,
    // The splitter tests' files: a second of 160x120 pictures at 10 frames/s
    // and a tone, one file for each way a splitter or source meets them.
    SplitterAviMpeg4Mp3,
    SplitterAviMjpegPcm,
    SplitterAviDvType2,
    SplitterRawDv,
    SplitterWavePcm,
    SplitterWaveImaAdpcm,
    SplitterWaveG726,
    SplitterVideoCd,
    SplitterVobMpeg2Ac3,
    SplitterVobMpeg2Mp2,
    SplitterTransportMpeg2,
    SplitterMp4H264Aac,
    SplitterMp4Mpeg4,
    Splitter3gpH263Aac,
    SplitterFlvFlv1Mp3,
    SplitterWmvWmv2Wma2,
    SplitterMp3Alone,
    // Two seconds of pictures only, for segments.
    SplitterAviMjpegTwoSeconds,
    SplitterAviMpeg4TwoSeconds,
    // Packs of a sector's payload each, as a Video CD holds them.
    SplitterVideoCdPacks,
    // The writer tests' files: a second of 176x144 pictures at 25 frames/s
    // and a 44.1 kHz tone, in each container a writer takes its streams from.
    WriterAviMpeg4Mp3,
    WriterMp4H264Aac,
    WriterFlvFlv1Mp3,
    WriterMpegMpeg1Mp2,
    WriterMpegMpeg2Mp2,
    WriterAsfWmv2Wma2,
    WriterAviRawPcm,
    WriterMp3,
    WriterMp2,
    WriterOggVorbis,
    WriterWavePcm,
    // The same second from GStreamer's muxer, MJPEG and PCM in AVI: its
    // headers differ from FFmpeg's the way other producers' files do.
    WriterGstreamerAviMjpegPcm,
};

// The fixture's name as a test name ("mpeg4_mp3_avi").
std::string FixtureName(Fixture fixture);
// The file's own name ("mpeg4-mp3.avi"), for files a test derives from it.
std::string FixtureFileName(Fixture fixture);
// Path of the fixture file, made on first use; empty when it could not be made.
std::string FixturePath(Fixture fixture);

} // namespace TestSupport
