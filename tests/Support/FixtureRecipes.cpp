/*
 * Maps each Fixture value to a recipe and makes the media file on request. A recipe is either a
 * string of ffmpeg arguments or a pointer to a function that writes the file itself. FixturePath
 * finds the row and hands it to FfmpegFixture or HandMadeFixture, which keep the finished files,
 * so a later call for the same fixture costs little. FixtureName and FixtureFileName read the same
 * table without making anything.
 */
#include "tests/Support/FixtureRecipes.h"

#include "tests/Support/CommandOutput.h"
#include "tests/Support/FfmpegFixture.h"

#include <array>
#include <cstdlib>
#include <fstream>

namespace TestSupport {

namespace {

// One second of AMR-NB storage format: the magic line, then fifty 12.2 kbit/s
// frames (a header byte and 31 bytes of speech bits, all zero).
bool WriteAmrFile(const std::string& path)
{
    std::ofstream file(path, std::ios::binary);
    file << "#!AMR\n";
    // 0x3C is binary 0 0111 1 00: frame type 7, the 12.2 kbit/s mode, with the quality bit set.
    // That mode has 244 speech bits, which take 31 bytes after padding. The rest of the array is
    // zero-initialised, which gives those bytes.
    const std::array<char, 32> frame = {0x3C};
    // An AMR frame lasts 20 ms, so 50 of them make the second. The file comes to 6 + 50 * 32 =
    // 1606 bytes.
    for (int i = 0; i < 50; ++i)
        file.write(frame.data(), frame.size());
    return static_cast<bool>(file);
}

// A second of 176x144 pictures at 25 frames/s and a 44.1 kHz stereo tone.
bool WriteGstreamerAvi(const std::string& path)
{
    // Both branches end in the muxer named m: the video branch creates it and the audio branch
    // joins it through the final "m.". The buffer counts set the length, 25 pictures at 25/1 and
    // 100 * 441 = 44100 samples at 44100 Hz, so both last one second. Changing a rate or buffer
    // size means changing the count with it.
    const std::string pipeline =
        "videotestsrc num-buffers=25 ! video/x-raw,width=176,height=144,framerate=25/1 ! jpegenc ! avimux name=m ! "
        "filesink location=" +
        Quoted(path) +
        " audiotestsrc num-buffers=100 samplesperbuffer=441 ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! m.";
    // A missing gst-launch-1.0 or a missing plugin ends in a non-zero status, which the caller
    // sees as false.
    return std::system(("gst-launch-1.0 -q " + pipeline + " >/dev/null 2>&1").c_str()) == 0;
}

// These are macros and not constants because the table joins them with the literals beside them at
// compile time. Each input macro ends in a space so that the options can follow directly. Editing
// one changes the arguments of the rows that use it, hence their hash, so those fixtures are made
// afresh.
#define THREE_SECONDS_VIDEO "-f lavfi -i testsrc=size=176x144:rate=25:duration=3 "
#define THREE_SECONDS_TONE "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=3 "
// The picture is input 0 and the tone input 1. Three seconds at 25 frames/s make 75 pictures;
// where a row adds -g 12, intra pictures are at most 12 pictures, or 0.48 s, apart.
#define THREE_SECONDS THREE_SECONDS_VIDEO THREE_SECONDS_TONE
// Ten pictures in one second. With -g 5, as in the MPEG-4 and MP3 row, intra pictures are at most
// 0.5 s apart.
#define SPLITTER_PICTURE "-f lavfi -i testsrc=size=160x120:rate=10:duration=1 "
#define SPLITTER_SOUND "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 "
// Holds inputs and output options together and, unlike the input macros, ends without a space, so
// the raw DV row starts its addition with one. 0.4 s at 25 frames/s is 10 pictures.
#define SPLITTER_DV                                                                                                 \
    "-f lavfi -i testsrc=size=720x576:rate=25:duration=0.4 -f lavfi -i sine=sample_rate=48000:duration=0.4 "        \
    "-c:v dvvideo -s 720x576 -r 25 -aspect 4:3 -pix_fmt yuv420p -c:a pcm_s16le -ac 2"
#define WRITER_TONE "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 "
// WRITER_TONE is expanded where this macro is used, not here, so both must stay defined until the
// end of the table.
#define WRITER_BOTH "-f lavfi -i testsrc=size=176x144:rate=25:duration=1 " WRITER_TONE

// One row of the table. The strings are literals, so a Recipe owns nothing and pointers to rows
// stay valid for the whole run.
struct Recipe {
    Fixture fixture;
    // A label only: it plays no part in the lookup or the path, and rows may share it, as three do
    // with "mpeg4_mp3_avi".
    const char* name;
    // The extension matters, because ffmpeg picks the container from it unless the arguments
    // contain -f. Two ffmpeg rows may use the same file name, as with "mpeg4-mp3.avi", since the
    // hash of their arguments keeps them apart.
    const char* file;
    // ffmpeg's inputs and output options; null for a file written by hand.
    const char* arguments;
    // Needed when arguments is null; the default lets the ffmpeg rows leave it out. The file name
    // of a hand-written fixture carries no hash, so after a change to the writer an existing file
    // is still used until it is removed or the row gets another file name.
    bool (*write)(const std::string& path) = nullptr;
};

// Inputs come before output options in each ffmpeg row, as ffmpeg applies options to the next file
// named. Several options answer to the formats: -f vob makes a program stream of the DVD kind even
// under an .mpg name, -strict -2 admits the experimental DTS encoder, and the H.263 rows use
// 176x144 because that codec takes only a few fixed sizes. The Video CD rows ask for -r 25 since
// MPEG-1 has no rate of 10 pictures a second.
const Recipe RECIPES[] = {
    {Fixture::AviMpeg4Mp3, "mpeg4_mp3_avi", "mpeg4-mp3.avi", THREE_SECONDS "-c:v mpeg4 -g 12 -c:a libmp3lame -b:a 64k"},
    {Fixture::Mp4H264Aac, "h264_aac_mp4", "h264-aac.mp4", THREE_SECONDS "-c:v libx264 -preset ultrafast -g 12 -c:a aac"},
    {Fixture::MpegProgramMpeg2Mp2, "mpeg2_mp2_vob", "mpeg2-mp2.vob",
     THREE_SECONDS "-c:v mpeg2video -g 12 -bf 2 -c:a mp2 -f vob"},
    {Fixture::MpegSystemMpeg1Mp2, "mpeg1_mp2_mpg", "mpeg1-mp2.mpg", THREE_SECONDS "-c:v mpeg1video -g 12 -c:a mp2 -f mpeg"},
    {Fixture::TransportMpeg2Mp2, "mpeg2_mp2_ts", "mpeg2-mp2.ts",
     THREE_SECONDS "-c:v mpeg2video -g 12 -bf 2 -c:a mp2 -f mpegts"},
    {Fixture::WavePcm, "pcm_wav", "pcm.wav", THREE_SECONDS_TONE "-c:a pcm_s16le"},
    {Fixture::FlvFlv1Mp3, "flv1_mp3_flv", "flv1-mp3.flv", THREE_SECONDS "-c:v flv -g 12 -c:a libmp3lame -b:a 64k"},
    {Fixture::AsfWmv2Wma2, "wmv2_wma2_asf", "wmv2-wma2.asf", THREE_SECONDS "-c:v wmv2 -g 12 -c:a wmav2 -b:a 64k"},
    {Fixture::AsfMpeg4Wma2, "mpeg4_wma2_asf", "mpeg4-wma2.asf",
     THREE_SECONDS "-c:v mpeg4 -g 12 -c:a wmav2 -b:a 64k -f asf"},
    {Fixture::Mp3Audio, "tone_mp3", "tone.mp3", THREE_SECONDS_TONE "-c:a libmp3lame -b:a 64k"},
    // DV allows only its own picture sizes and 48 kHz stereo.
    {Fixture::DvRaw, "pal_dv", "pal.dv",
     "-f lavfi -i testsrc=size=720x576:rate=25:duration=3 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 "
     "-c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 -f dv"},
    {Fixture::ShortMpegProgramVideo, "short_mpeg2_vob", "short-mpeg2.vob",
     "-f lavfi -i testsrc=size=352x288:rate=25:duration=0.4 -c:v mpeg2video -flags +ilme+ildct -an -f vob"},
    {Fixture::AviXvidMp3, "mpeg4_mp3_avi", "mpeg4_mp3.avi",
     "-f lavfi -i testsrc=size=176x144:rate=25:duration=1 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 "
     "-c:v mpeg4 -vtag XVID -g 12 -bf 2 -c:a libmp3lame -b:a 64k"},
    {Fixture::AviMjpegPcm, "mjpeg_pcm_avi", "mjpeg_pcm.avi",
     "-f lavfi -i testsrc=size=160x120:rate=25:duration=1 -f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 "
     "-c:v mjpeg -pix_fmt yuvj420p -c:a pcm_s16le"},
    {Fixture::AviDvPcm, "dv_pcm_avi", "dv_pcm.avi",
     "-f lavfi -i testsrc=size=720x576:rate=25:duration=0.4 -f lavfi -i sine=sample_rate=48000:duration=0.4 "
     "-c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le"},
    {Fixture::AviMsmpeg4v3, "msmpeg4v3_avi", "msmpeg4v3.avi",
     "-f lavfi -i testsrc=size=176x144:rate=25:duration=1 -c:v msmpeg4 -an"},
    {Fixture::Mp4H264AacShort, "h264_aac_mp4", "h264_aac.mp4",
     "-f lavfi -i testsrc=size=176x144:rate=25:duration=1 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 "
     "-c:v libx264 -preset ultrafast -g 10 -bf 2 -pix_fmt yuv420p -c:a aac -b:a 64k"},
    {Fixture::MpegProgramMpeg2Ac3, "mpeg2_ac3_vob", "mpeg2_ac3.mpg",
     "-f lavfi -i testsrc=size=352x288:rate=25:duration=1 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 "
     "-c:v mpeg2video -g 12 -bf 2 -aspect 16:9 -c:a ac3 -b:a 128k -f vob"},
    {Fixture::MpegProgramMpeg1Lpcm, "mpeg1_lpcm_vob", "mpeg1_lpcm.mpg",
     "-f lavfi -i testsrc=size=352x288:rate=25:duration=1 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 "
     "-ac 2 -c:v mpeg1video -c:a pcm_dvd -f vob"},
    {Fixture::MpegProgramDts, "dts_vob", "dts.mpg",
     "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 -ac 2 -c:a dca -strict -2 -f vob"},
    {Fixture::ThreeGpH263Aac, "h263_aac_3gp", "h263_aac.3gp",
     "-f lavfi -i testsrc=size=176x144:rate=15:duration=1 -f lavfi -i sine=sample_rate=16000:duration=1 "
     "-c:v h263 -c:a aac -ac 1 -b:a 32k"},
    {Fixture::FlvFlv1Mp3Short, "flv1_mp3_flv", "flv1_mp3.flv",
     "-f lavfi -i testsrc=size=160x120:rate=25:duration=1 -f lavfi -i sine=sample_rate=22050:duration=1 "
     "-c:v flv -c:a libmp3lame -b:a 32k"},
    {Fixture::AsfWmv2Wma2Short, "wmv2_wma2_asf", "wmv2_wma2.asf",
     "-f lavfi -i testsrc=size=176x144:rate=25:duration=1 -f lavfi -i sine=sample_rate=44100:duration=1 "
     "-c:v wmv2 -c:a wmav2 -b:a 64k"},
    {Fixture::InterlacedMpeg2, "interlaced_mpeg2", "interlaced.mpg",
     "-f lavfi -i testsrc=size=352x288:rate=25:duration=0.4 -c:v mpeg2video -flags +ilme+ildct -an -f vob"},
    {Fixture::AviMp3, "mp3_avi", "mp3.avi",
     "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 -c:a libmp3lame -b:a 64k"},
    {Fixture::Mp4Aac, "aac_mp4", "aac.mp4",
     "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 -c:a aac -b:a 64k"},
    {Fixture::AmrNarrowBand, "amr_nb", "speech.amr", nullptr, &WriteAmrFile},
    {Fixture::SplitterAviMpeg4Mp3, "mpeg4_mp3_avi", "mpeg4-mp3.avi",
     SPLITTER_PICTURE SPLITTER_SOUND "-c:v mpeg4 -g 5 -c:a libmp3lame"},
    {Fixture::SplitterAviMjpegPcm, "mjpeg_pcm_avi", "mjpeg-pcm.avi",
     SPLITTER_PICTURE SPLITTER_SOUND "-c:v mjpeg -pix_fmt yuvj420p -c:a pcm_s16le"},
    {Fixture::SplitterAviDvType2, "dv_type2_avi", "dv-type2.avi", SPLITTER_DV},
    {Fixture::SplitterRawDv, "raw_dv", "raw.dv", SPLITTER_DV " -f dv"},
    {Fixture::SplitterWavePcm, "pcm_wav", "pcm.wav", SPLITTER_SOUND "-c:a pcm_s16le"},
    {Fixture::SplitterWaveImaAdpcm, "ima_wav", "ima.wav", SPLITTER_SOUND "-c:a adpcm_ima_wav"},
    {Fixture::SplitterWaveG726, "g726_wav", "g726.wav",
     "-f lavfi -i sine=sample_rate=8000:duration=1 -c:a g726 -b:a 32k"},
    {Fixture::SplitterVideoCd, "vcd_mpg", "vcd.mpg",
     SPLITTER_PICTURE "-f lavfi -i sine=sample_rate=44100:duration=1 -c:v mpeg1video -r 25 -c:a mp2 -f vcd"},
    {Fixture::SplitterVobMpeg2Ac3, "mpeg2_ac3_vob", "mpeg2-ac3.vob",
     SPLITTER_PICTURE "-f lavfi -i sine=sample_rate=48000:duration=1 -c:v mpeg2video -c:a ac3 -f vob"},
    {Fixture::SplitterVobMpeg2Mp2, "mpeg2_mp2_mpg", "mpeg2-mp2.mpg",
     SPLITTER_PICTURE "-f lavfi -i sine=sample_rate=48000:duration=1 -c:v mpeg2video -c:a mp2 -f vob"},
    {Fixture::SplitterTransportMpeg2, "mpeg2_ts", "mpeg2.ts",
     SPLITTER_PICTURE "-f lavfi -i sine=sample_rate=48000:duration=1 -c:v mpeg2video -c:a mp2 -f mpegts"},
    {Fixture::SplitterMp4H264Aac, "h264_aac_mp4", "h264-aac.mp4",
     SPLITTER_PICTURE SPLITTER_SOUND "-c:v libx264 -preset ultrafast -c:a aac"},
    {Fixture::SplitterMp4Mpeg4, "mpeg4_mp4", "mpeg4.mp4", SPLITTER_PICTURE "-c:v mpeg4"},
    {Fixture::Splitter3gpH263Aac, "h263_3gp", "h263.3gp",
     "-f lavfi -i testsrc=size=176x144:rate=10:duration=1 -f lavfi -i sine=sample_rate=8000:duration=1 "
     "-c:v h263 -c:a aac -ac 1"},
    {Fixture::SplitterFlvFlv1Mp3, "flv1_mp3_flv", "flv1-mp3.flv",
     SPLITTER_PICTURE SPLITTER_SOUND "-c:v flv1 -c:a libmp3lame"},
    {Fixture::SplitterWmvWmv2Wma2, "wmv2_wma2_wmv", "wmv2-wma2.wmv",
     SPLITTER_PICTURE SPLITTER_SOUND "-c:v wmv2 -c:a wmav2"},
    {Fixture::SplitterMp3Alone, "alone_mp3", "alone.mp3", SPLITTER_SOUND "-c:a libmp3lame"},
    {Fixture::SplitterAviMjpegTwoSeconds, "mjpeg_2s_avi", "mjpeg-2s.avi",
     "-f lavfi -i testsrc=size=160x120:rate=10:duration=2 -c:v mjpeg -pix_fmt yuvj420p"},
    {Fixture::SplitterAviMpeg4TwoSeconds, "mpeg4_2s_avi", "mpeg4-2s.avi",
     "-f lavfi -i testsrc=size=160x120:rate=10:duration=2 -c:v mpeg4 -g 5 -bf 0"},
    {Fixture::SplitterVideoCdPacks, "vcd_packs_mpg", "vcd-packs.mpg",
     "-f lavfi -i testsrc=size=160x120:rate=10:duration=1 -f lavfi -i sine=sample_rate=44100:duration=1 "
     "-c:v mpeg1video -r 25 -c:a mp2 -f vcd -packetsize 2324"},
    {Fixture::WriterAviMpeg4Mp3, "writer_mpeg4_mp3_avi", "writer-mpeg4-mp3.avi",
     WRITER_BOTH "-c:v mpeg4 -c:a libmp3lame -ac 2"},
    {Fixture::WriterMp4H264Aac, "writer_h264_aac_mp4", "writer-h264-aac.mp4",
     WRITER_BOTH "-c:v libx264 -pix_fmt yuv420p -c:a aac -ac 2"},
    {Fixture::WriterFlvFlv1Mp3, "writer_flv1_mp3_flv", "writer-flv1-mp3.flv", WRITER_BOTH "-c:v flv -c:a libmp3lame"},
    {Fixture::WriterMpegMpeg1Mp2, "writer_mpeg1_mp2_mpg", "writer-mpeg1-mp2.mpg",
     WRITER_BOTH "-c:v mpeg1video -c:a mp2 -f mpeg"},
    {Fixture::WriterMpegMpeg2Mp2, "writer_mpeg2_mp2_mpg", "writer-mpeg2-mp2.mpg",
     WRITER_BOTH "-c:v mpeg2video -bf 2 -c:a mp2 -ar 48000 -f vob"},
    {Fixture::WriterAsfWmv2Wma2, "writer_wmv2_wma2_asf", "writer-wmv2-wma2.asf", WRITER_BOTH "-c:v wmv2 -c:a wmav2"},
    {Fixture::WriterAviRawPcm, "writer_raw_pcm_avi", "writer-raw-pcm.avi",
     WRITER_BOTH "-c:v rawvideo -pix_fmt yuyv422 -c:a pcm_s16le -ac 2"},
    {Fixture::WriterMp3, "writer_tone_mp3", "writer-tone.mp3", WRITER_TONE "-c:a libmp3lame"},
    {Fixture::WriterMp2, "writer_tone_mp2", "writer-tone.mp2", WRITER_TONE "-c:a mp2 -f mp2"},
    {Fixture::WriterOggVorbis, "writer_tone_ogg", "writer-tone.ogg", WRITER_TONE "-c:a libvorbis"},
    {Fixture::WriterWavePcm, "writer_tone_wav", "writer-tone.wav", WRITER_TONE "-c:a pcm_s16le"},
    {Fixture::WriterGstreamerAviMjpegPcm, "writer_gst_mjpeg_pcm_avi", "writer-gst-mjpeg-pcm.avi", nullptr,
     &WriteGstreamerAvi},
};

#undef WRITER_BOTH
#undef WRITER_TONE
#undef SPLITTER_DV
#undef SPLITTER_SOUND
#undef SPLITTER_PICTURE
#undef THREE_SECONDS
#undef THREE_SECONDS_TONE
#undef THREE_SECONDS_VIDEO

const Recipe* RecipeOf(Fixture fixture)
{
    // A linear search in table order, so if a fixture were listed twice the first row would win.
    for (const Recipe& recipe : RECIPES)
        if (recipe.fixture == fixture)
            return &recipe;
    // Reached for a value without a row; the callers below test for null and fall back to
    // "unknown" or an empty path.
    return nullptr;
}

} // namespace

std::string FixtureName(Fixture fixture)
{
    const Recipe* recipe = RecipeOf(fixture);
    return recipe ? recipe->name : "unknown";
}

std::string FixtureFileName(Fixture fixture)
{
    const Recipe* recipe = RecipeOf(fixture);
    // This is the plain name from the table. The file on disk has a prefix, either the hash of the
    // arguments or "hand-", so use FixturePath to open it.
    return recipe ? recipe->file : "unknown";
}

// Returns the path of the finished file, or an empty string when the fixture has no row or could
// not be made. The first call may run an external tool and wait for it.
std::string FixturePath(Fixture fixture)
{
    const Recipe* recipe = RecipeOf(fixture);
    if (!recipe)
        return {};
    // A null arguments pointer selects the hand-written route, so a row with both members set
    // would go to ffmpeg and its write function would not be called.
    return recipe->arguments ? FfmpegFixture(recipe->file, recipe->arguments)
                             : HandMadeFixture(recipe->file, recipe->write);
}

} // namespace TestSupport
