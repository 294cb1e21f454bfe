#include "tests/Support/CdImage.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace TestSupport {

namespace {

std::string Msf(int sector)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", sector / (75 * 60), sector / 75 % 60, sector % 75);
    return text;
}

} // namespace

CdImage::CdImage(const std::string& folder, const std::vector<CdImageTrack>& tracks)
    : m_folder(folder), m_tracks(tracks)
{
    std::ofstream image(Image(), std::ios::binary);
    std::ofstream cue(CueSheet());
    cue << "FILE \"disc.bin\" BINARY\n";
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
        image.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        char header[64];
        std::snprintf(header, sizeof(header), "  TRACK %02zu %s\n", i + 1, tracks[i].audio ? "AUDIO" : "MODE1/2352");
        cue << header << "    INDEX 01 " << Msf(start) << "\n";
        start += tracks[i].sectors;
        m_pcm.push_back(std::move(bytes));
    }
    std::ofstream(m_folder + "/Track01.cda") << "";
    m_ok = image.good() && cue.good();
}

std::string CdImage::TrackPath(int track) const
{
    char name[16];
    std::snprintf(name, sizeof(name), "Track%02d.cda", track);
    return m_folder + "/" + name;
}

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
