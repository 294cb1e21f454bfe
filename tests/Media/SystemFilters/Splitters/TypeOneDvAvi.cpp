/*
 * Wraps a raw PAL DV file in an AVI whose single stream carries picture and sound interleaved. The
 * file is built in memory by RiffWriter, which leaves each chunk's size blank on opening and fills
 * it in on closing, and is then written in one go. The DV format block is taken from packs inside
 * the first frame, and the index from offsets noted while the frames are appended.
 */
#include "TypeOneDvAvi.h"

#include "MediaFixtures.h"

#include <cstring>
#include <vector>

namespace {

// Pack positions in a DIF sequence: the audio blocks start at block 6, one
// every 16 blocks; the video auxiliary packs fill blocks 3 to 5.
constexpr std::size_t kAudioSourcePack = 80 * 6 + 80 * 16 * 3 + 3;
// 480 + 5120 + 3 = 5603: one audio block after the source pack, past the block's 3-byte header.
constexpr std::size_t kAudioControlPack = 80 * 6 + 80 * 16 * 4 + 3;
constexpr std::size_t kVideoSourcePack = 80 * 5 + 48;
// A pack is one header byte and four of data, so the next begins 5 bytes on, at 448 + 5 = 453.
constexpr std::size_t kVideoControlPack = kVideoSourcePack + 5;
constexpr DWORD kKeyFrameFlag = 0x10;
constexpr DWORD kHasIndexFlag = 0x10;
constexpr DWORD kInterleavedFlag = 0x100;

// Skips the pack's header byte and copies the four after it: offset 448 reads bytes 449 to 452.
// memcpy is used because such offsets need not be aligned.
DWORD PackBody(const BYTE* frame, std::size_t offset)
{
    DWORD body = 0;
    std::memcpy(&body, frame + offset + 1, sizeof body);
    return body;
}

class RiffWriter {
public:
    std::vector<unsigned char> bytes;

    void FourCC(const char* code) { bytes.insert(bytes.end(), code, code + 4); }
    // Writes the lowest byte first, as RIFF requires: 0x100 becomes 00 01 00 00.
    void Dword(DWORD value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
    void Word(WORD value)
    {
        bytes.push_back(static_cast<unsigned char>(value));
        bytes.push_back(static_cast<unsigned char>(value >> 8));
    }
    void Data(const void* data, std::size_t size)
    {
        const auto* begin = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    }
    // Opens a chunk (or a list with its type) and returns where its size goes.
    std::size_t Open(const char* id, const char* listType = nullptr)
    {
        FourCC(id);
        // An offset stays valid when the vector reallocates; a pointer would not.
        const std::size_t sizeAt = bytes.size();
        Dword(0);
        if (listType)
            FourCC(listType);
        return sizeAt;
    }
    // Chunks must be closed innermost first, so that a list's size takes in its finished children.
    // The size leaves out the id and the size field but includes a list type.
    void Close(std::size_t sizeAt)
    {
        const auto size = static_cast<DWORD>(bytes.size() - sizeAt - 4);
        std::memcpy(&bytes[sizeAt], &size, sizeof size);
        // Chunks start on even offsets. The pad byte is not part of this chunk's size but does
        // count in the enclosing list's.
        if (size & 1)
            bytes.push_back(0);
    }
};

} // namespace

// The frame must hold at least 5608 bytes, as the audio control pack ends at byte 5607.
DVINFO DvInfoOfFrame(const BYTE* frame)
{
    DVINFO info = {};
    info.dwDVAAuxSrc = PackBody(frame, kAudioSourcePack);
    info.dwDVAAuxCtl = PackBody(frame, kAudioControlPack);
    // The second audio block's fields repeat those of the first.
    info.dwDVAAuxSrc1 = info.dwDVAAuxSrc;
    info.dwDVAAuxCtl1 = info.dwDVAAuxCtl;
    info.dwDVVAuxSrc = PackBody(frame, kVideoSourcePack);
    info.dwDVVAuxCtl = PackBody(frame, kVideoControlPack);
    return info;
}

bool WriteTypeOneDvAvi(const std::string& rawDv, const std::string& avi, bool withFormat)
{
    const std::vector<unsigned char> dv = ReadBytes(rawDv);
    // Whole frames only: a partial one at the end is dropped, and an unreadable or too short file
    // gives 0 and writes nothing.
    const auto frames = static_cast<DWORD>(dv.size() / kPalDvFrameSize);
    if (frames == 0)
        return false;
    const DVINFO info = DvInfoOfFrame(dv.data());
    RiffWriter out;
    const std::size_t riff = out.Open("RIFF", "AVI ");
    const std::size_t header = out.Open("LIST", "hdrl");
    const std::size_t main = out.Open("avih");
    // Microseconds per frame: 1,000,000 / 25.
    out.Dword(40000);
    out.Dword(25 * kPalDvFrameSize);
    out.Dword(0);
    out.Dword(kHasIndexFlag | kInterleavedFlag);
    out.Dword(frames);
    out.Dword(0);
    out.Dword(1);
    out.Dword(kPalDvFrameSize);
    out.Dword(720);
    out.Dword(576);
    for (int reserved = 0; reserved < 4; ++reserved)
        out.Dword(0);
    out.Close(main);
    const std::size_t streamList = out.Open("LIST", "strl");
    const std::size_t stream = out.Open("strh");
    // The stream type iavs marks interleaved audio and video, in place of a separate vids and auds
    // pair.
    out.FourCC("iavs");
    out.FourCC("dvsd");
    out.Dword(0);
    out.Word(0);
    out.Word(0);
    out.Dword(0);
    // Scale 1 and rate 25 give 25 frames per second.
    out.Dword(1);
    out.Dword(25);
    out.Dword(0);
    out.Dword(frames);
    out.Dword(kPalDvFrameSize);
    out.Dword(0xFFFFFFFF);
    out.Dword(0);
    out.Word(0);
    out.Word(0);
    out.Word(720);
    out.Word(576);
    out.Close(stream);
    // Without the format the stream list holds only its header.
    if (withFormat) {
        const std::size_t format = out.Open("strf");
        out.Data(&info, sizeof info);
        out.Close(format);
    }
    out.Close(streamList);
    out.Close(header);
    const std::size_t movi = out.Open("LIST", "movi");
    // Index offsets count from the movi type code, which follows the 4-byte size field; the first
    // frame's chunk is therefore at offset 4.
    const std::size_t moviType = movi + 4;
    std::vector<DWORD> offsets;
    for (DWORD frame = 0; frame < frames; ++frame) {
        // Taken before the chunk is opened, so that it points at the chunk's id and not its data.
        offsets.push_back(static_cast<DWORD>(out.bytes.size() - moviType));
        const std::size_t chunk = out.Open("00db");
        out.Data(dv.data() + std::size_t{frame} * kPalDvFrameSize, kPalDvFrameSize);
        out.Close(chunk);
    }
    out.Close(movi);
    const std::size_t index = out.Open("idx1");
    for (const DWORD offset : offsets) {
        out.FourCC("00db");
        out.Dword(kKeyFrameFlag);
        out.Dword(offset);
        out.Dword(kPalDvFrameSize);
    }
    out.Close(index);
    // Closed last, so that its size covers the header, the frames and the index.
    out.Close(riff);
    WriteBytes(avi, out.bytes);
    return true;
}
