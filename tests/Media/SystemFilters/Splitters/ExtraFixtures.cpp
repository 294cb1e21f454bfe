/*
 * Makes the test files in the scratch directory and returns their paths. The three path functions
 * share a pattern: the first call does the work under a once_flag and later calls return the
 * stored path, or the empty one if it failed. WriteAmr3gp encodes and muxes a tone, while
 * WriteVideoCdTrack wraps MPEG packs in sectors and puts a RIFF header in front.
 */
#include "ExtraFixtures.h"

#include "MediaFixtures.h"
#include "SplitterFixtures.h"
#include "TypeOneDvAvi.h"

#include "Media/FFmpegHandles.h"
#include "Media/Muxer.h"

#ifdef RAVLO_HAVE_AMRNB
#include <opencore-amrnb/interf_enc.h>
#endif

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr std::size_t kPackSize = 2324;
// Addresses start at 150 because the first two seconds of a disc, at 75 sectors per second, come
// before the data.
constexpr int kFirstSectorAddress = 150;

void AppendDword(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    // Lowest byte first, as RIFF sizes are stored: 16 becomes 10 00 00 00 in hexadecimal.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// One decimal digit in each half of the byte, so 59 becomes 0x59; right for 0 to 99 only.
unsigned char Bcd(int value) { return static_cast<unsigned char>((value / 10) << 4 | (value % 10)); }

#ifdef RAVLO_HAVE_AMRNB
constexpr int kAmrRate = 8000;
constexpr int kAmrFrameSamples = 160;
constexpr int kAmrFrames = 50;

bool WriteAmr3gp(const std::string& path)
{
    void* encoder = Encoder_Interface_init(0);
    if (!encoder)
        return false;
    std::unique_ptr<Media::Muxer> muxer;
    bool ok = SUCCEEDED(Media::Muxer::Create("3gp", path.c_str(), &muxer));
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    int stream = -1;
    if (ok && parameters) {
        parameters->codec_type = AVMEDIA_TYPE_AUDIO;
        parameters->codec_id = AV_CODEC_ID_AMR_NB;
        parameters->sample_rate = kAmrRate;
        av_channel_layout_default(&parameters->ch_layout, 1);
        parameters->frame_size = kAmrFrameSamples;
        // With a time base of 1/8000 s, the packet times below are plain sample counts.
        ok = SUCCEEDED(muxer->AddStream(*parameters, {1, kAmrRate}, &stream));
    }
    avcodec_parameters_free(&parameters);
    short speech[kAmrFrameSamples];
    unsigned char coded[64];
    for (int frame = 0; ok && frame < kAmrFrames; ++frame) {
        // The sample index runs on across frames, so the tone has no jump where one frame meets
        // the next.
        for (int i = 0; i < kAmrFrameSamples; ++i)
            speech[i] = static_cast<short>(8000 * std::sin(2 * M_PI * 440 * (frame * kAmrFrameSamples + i) / kAmrRate));
        const int size = Encoder_Interface_Encode(encoder, MR122, speech, coded, 0);
        Media::PacketPtr packet = Media::MakePacket();
        // The size is checked first, because the encoder's result is only a usable packet length
        // when it is positive.
        ok = size > 0 && packet && av_new_packet(packet.get(), size) == 0;
        if (!ok)
            break;
        std::memcpy(packet->data, coded, static_cast<std::size_t>(size));
        // Frame 0 starts at 0, frame 1 at 160 and the last, frame 49, at 7840.
        packet->pts = packet->dts = int64_t{frame} * kAmrFrameSamples;
        packet->duration = kAmrFrameSamples;
        packet->flags |= AV_PKT_FLAG_KEY;
        ok = SUCCEEDED(muxer->WritePacket(stream, *packet));
    }
    Encoder_Interface_exit(encoder);
    // The encoder is released on success and failure alike, but the file is finished only if every
    // packet was written.
    return ok && SUCCEEDED(muxer->Finish());
}
#endif

} // namespace

std::string AmrFixturePath()
{
#ifdef RAVLO_HAVE_AMRNB
    static std::once_flag once;
    static std::string made;
    // A failure is kept as well: made stays empty and no later call tries again.
    std::call_once(once, [] {
        const std::string path = ScratchPath("amr-nb.3gp");
        if (WriteAmr3gp(path))
            made = path;
    });
    return made;
#else
    return std::string();
#endif
}

std::string VideoCdTrackPath()
{
    static std::once_flag once;
    static std::string made;
    std::call_once(once, [] {
        const std::string mpeg = FixturePath(Fixture::SplitterVideoCdPacks);
        const std::string dat = ScratchPath("AVSEQ01.DAT");
        if (!mpeg.empty() && WriteVideoCdTrack(mpeg, dat))
            made = dat;
    });
    return made;
}

std::string TypeOneDvPath(bool withFormat)
{
    static std::once_flag once;
    // Indexed by the flag itself, the file without the format at 0 and the one with it at 1. Both
    // are made on the first call, whichever is asked for.
    static std::string made[2];
    std::call_once(once, [] {
        const std::string raw = FixturePath(kSplitterCases[3].fixture);
        for (const bool format : {false, true}) {
            const std::string avi = ScratchPath(format ? "dv-type1.avi" : "dv-type1-no-strf.avi");
            if (!raw.empty() && WriteTypeOneDvAvi(raw, avi, format))
                made[format] = avi;
        }
    });
    return made[withFormat];
}

bool WriteVideoCdTrack(const std::string& mpeg, const std::string& dat)
{
    const std::vector<unsigned char> packs = ReadBytes(mpeg);
    // Each sector takes exactly one pack, so a partial pack at the end would leave a sector short.
    if (packs.empty() || packs.size() % kPackSize != 0)
        return false;
    std::vector<unsigned char> sectors;
    for (std::size_t offset = 0; offset < packs.size(); offset += kPackSize) {
        static const unsigned char sync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        sectors.insert(sectors.end(), sync, sync + sizeof sync);
        const int address = kFirstSectorAddress + static_cast<int>(offset / kPackSize);
        // The address as minute, second and frame, then the mode. The first sector is 150, or
        // 00:02:00, and the one 75 packs later is 225, or 00:03:00.
        const unsigned char header[4] = {Bcd(address / (75 * 60)), Bcd(address / 75 % 60), Bcd(address % 75), 2};
        sectors.insert(sectors.end(), header, header + sizeof header);
        // File 1, channel 1, a Form 2 video sector; the subheader comes twice.
        const unsigned char subheader[4] = {1, 1, 0x62, 0x0F};
        for (int copy = 0; copy < 2; ++copy)
            sectors.insert(sectors.end(), subheader, subheader + sizeof subheader);
        sectors.insert(sectors.end(), packs.begin() + static_cast<std::ptrdiff_t>(offset),
                       packs.begin() + static_cast<std::ptrdiff_t>(offset + kPackSize));
        // Four zero bytes close the sector: 12 + 4 + 8 + 2324 + 4 = 2352 bytes.
        sectors.insert(sectors.end(), 4, 0);
    }
    std::vector<unsigned char> file;
    const unsigned char riff[4] = {'R', 'I', 'F', 'F'};
    file.insert(file.end(), riff, riff + 4);
    // The RIFF size counts what follows it: the form name (4), the fmt chunk's header (8) and body
    // (16), the data chunk's header (8) and the sectors.
    AppendDword(file, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + sectors.size()));
    // Two names in one string: the form type CDXA and the fmt chunk's id, whose fourth character
    // is the space.
    const char* form = "CDXAfmt ";
    file.insert(file.end(), form, form + 8);
    AppendDword(file, 16);
    file.insert(file.end(), 16, 0);
    const char* data = "data";
    file.insert(file.end(), data, data + 4);
    AppendDword(file, static_cast<std::uint32_t>(sectors.size()));
    file.insert(file.end(), sectors.begin(), sectors.end());
    WriteBytes(dat, file);
    return true;
}
