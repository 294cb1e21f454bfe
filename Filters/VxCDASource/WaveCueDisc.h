#pragma once
// A disc image of a cue sheet whose tracks lie in WAVE files (16-bit
// stereo PCM at 44,100 Hz), which libcdio's image drivers do not read.
// Each file's sound counts as whole sectors, the last one padded with
// silence, and the files follow one another on the disc.

#include "Filters/VxCDASource/CdDisc.h"

#include <string>
#include <vector>

class WaveCueDisc final : public CdDisc {
public:
    static HRESULT Open(const std::string& sheet, std::unique_ptr<CdDisc>* disc);
    ~WaveCueDisc() override;

    HRESULT ReadSectors(LONG lsn, LONG count, BYTE* buffer) override;

private:
    struct WaveData {
        int file = -1;
        LONGLONG offset = 0;
        LONGLONG bytes = 0;
        LONG firstSector = 0;
        LONG sectorCount = 0;
    };

    WaveCueDisc() = default;
    static HRESULT OpenWave(const std::string& path, WaveData* data);

    std::vector<WaveData> m_files;
};
