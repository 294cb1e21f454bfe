#pragma once
// An audio-CD image made at run time: a cue sheet with the raw CD-DA image
// libcdio reads beside it, or with one WAVE file per track, and a
// Track01.cda marker, in one folder, with every track's PCM kept for
// comparison.

#include <string>
#include <vector>

namespace TestSupport {

inline constexpr int kCdSectorBytes = 2352;
inline constexpr int kCdSamplesPerSector = 588;

struct CdImageTrack {
    int sectors;
    // A data track holds zeros and is no audio.
    bool audio = true;
};

enum class CdImageData { Raw, Wave };

class CdImage {
public:
    // Writes folder/disc.cue, folder/Track01.cda and folder/disc.bin (raw)
    // or folder/trackNN.wav (WAVE); each audio track holds 16-bit stereo
    // noise of its own.
    CdImage(const std::string& folder, const std::vector<CdImageTrack>& tracks, CdImageData data = CdImageData::Raw);

    // A PCM WAVE file of the bytes.
    static bool WriteWave(const std::string& path, const std::vector<unsigned char>& pcm, int channels, int rate);

    bool Ok() const { return m_ok; }
    const std::string& Folder() const { return m_folder; }
    std::string CueSheet() const { return m_folder + "/disc.cue"; }
    std::string Image() const { return m_folder + "/disc.bin"; }
    // The WAVE file of a track (from 1).
    std::string WaveFile(int track) const;
    // "folder/TrackNN.cda".
    std::string TrackPath(int track) const;
    // The bytes of a track (from 1), or of every audio track in a row for -1.
    std::vector<unsigned char> Pcm(int track) const;
    int Sectors(int track) const;

private:
    std::string m_folder;
    std::vector<CdImageTrack> m_tracks;
    std::vector<std::vector<unsigned char>> m_pcm;
    bool m_ok = false;
};

} // namespace TestSupport
