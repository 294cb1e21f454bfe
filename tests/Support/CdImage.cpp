/*
 * Writes a small CD image into a folder: a cue sheet with either one raw image or one wave file
 * per track, plus a Track01.cda file. The constructor does all the writing and keeps each track's
 * bytes, so Pcm and Sectors later answer from memory. The folder must already exist, since only
 * files are created.
 */
#include "tests/Support/CdImage.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace TestSupport {

namespace {

// A CD second has 75 sectors, so sector 4660 becomes 01:02:10.
std::string Msf(int sector)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", sector / (75 * 60), sector / 75 % 60, sector % 75);
    return text;
}

} // namespace

CdImage::CdImage(const std::string& folder, const std::vector<CdImageTrack>& tracks, CdImageData data)
    : m_folder(folder), m_tracks(tracks)
{
    std::ofstream cue(CueSheet());
    std::ofstream image;
    if (data == CdImageData::Raw) {
        image.open(Image(), std::ios::binary);
        cue << "FILE \"disc.bin\" BINARY\n";
    }
    bool written = true;
    // The fixed seed gives the same audio on every run. The sequence continues from track to
    // track, so their contents differ; data tracks stay zero.
    uint32_t noise = 12345;
    int start = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        std::vector<unsigned char> bytes(static_cast<size_t>(tracks[i].sectors) * kCdSectorBytes);
        if (tracks[i].audio) {
            for (unsigned char& byte : bytes) {
                noise = noise * 1103515245u + 12345u;
                byte = static_cast<unsigned char>(noise >> 16);
            }
        }
        char header[64];
        std::snprintf(header, sizeof(header), "  TRACK %02zu %s\n", i + 1, tracks[i].audio ? "AUDIO" : "MODE1/2352");
        if (data == CdImageData::Raw) {
            image.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            cue << header << "    INDEX 01 " << Msf(start) << "\n";
        } else {
            const std::string wave = WaveFile(static_cast<int>(i + 1));
            // WriteWave stands before the && so that it still runs after an earlier track has
            // failed.
            written = WriteWave(wave, bytes, 2, 44100) && written;
            // The cue sheet names the file without folder and slash. Each track has its own file,
            // so its index starts at zero, whereas the raw image needs the running start sector.
            cue << "FILE \"" << wave.substr(m_folder.size() + 1) << "\" WAVE\n" << header << "    INDEX 01 00:00:00\n";
        }
        start += tracks[i].sectors;
        m_pcm.push_back(std::move(bytes));
    }
    std::ofstream(m_folder + "/Track01.cda") << "";
    m_ok = written && cue.good() && (data == CdImageData::Wave || image.good());
}

bool CdImage::WriteWave(const std::string& path, const std::vector<unsigned char>& pcm, int channels, int rate)
{
    std::ofstream file(path, std::ios::binary);
    // Writes the low byte first, as RIFF requires, whatever the byte order of the host.
    const auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.put(static_cast<char>(value >> (8 * i)));
    };
    const uint32_t size = static_cast<uint32_t>(pcm.size());
    file << "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 44 header bytes less 8 gives 36.
    put(36 + size, 4);
    file << "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    // Two bytes per sample: 44100 Hz stereo gives 176400 bytes per second.
    put(static_cast<uint32_t>(rate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    file << "data";
    put(size, 4);
    file.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size()));
    return file.good();
}

std::string CdImage::WaveFile(int track) const
{
    char name[16];
    std::snprintf(name, sizeof(name), "track%02d.wav", track);
    return m_folder + "/" + name;
}

std::string CdImage::TrackPath(int track) const
{
    char name[16];
    std::snprintf(name, sizeof(name), "Track%02d.cda", track);
    return m_folder + "/" + name;
}

// Tracks count from 1, and at() throws for a number past the last. Zero or less joins the audio
// tracks in order and leaves out data tracks.
std::vector<unsigned char> CdImage::Pcm(int track) const
{
    if (track > 0)
        return m_pcm.at(static_cast<size_t>(track - 1));
    std::vector<unsigned char> all;
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        if (m_tracks[i].audio)
            all.insert(all.end(), m_pcm[i].begin(), m_pcm[i].end());
    }
    return all;
}

// Follows the track rule of Pcm, so for the same argument the sector count matches the bytes
// returned there.
int CdImage::Sectors(int track) const
{
    if (track > 0)
        return m_tracks.at(static_cast<size_t>(track - 1)).sectors;
    int sectors = 0;
    for (const CdImageTrack& t : m_tracks)
        sectors += t.audio ? t.sectors : 0;
    return sectors;
}

} // namespace TestSupport
