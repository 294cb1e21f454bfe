/*
 * Opens the disc that a location describes and looks things up in its track table. OpenCdDisc
 * picks the class by kind, and only a raw image passes on a sector count, a drive passing -1
 * instead.
 */
#include "Filters/VxCDASource/CdDisc.h"

#include "Filters/VxCDASource/CdDiscPath.h"
#include "Filters/VxCDASource/CdioDisc.h"
#include "Filters/VxCDASource/WaveCueDisc.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>

const CdTrack* CdDisc::FindTrack(LONG number) const
{
    const auto found =
        std::find_if(m_tracks.begin(), m_tracks.end(), [number](const CdTrack& t) { return t.number == number; });
    return found == m_tracks.end() ? nullptr : &*found;
}

HRESULT CdDisc::CheckAudio() const
{
    const bool audio = std::any_of(m_tracks.begin(), m_tracks.end(), [](const CdTrack& t) { return t.audio; });
    return audio ? S_OK : VFW_E_UNSUPPORTED_STREAM;
}

HRESULT OpenCdDisc(const CdDiscLocation& location, std::unique_ptr<CdDisc>* disc)
{
    switch (location.kind) {
    case CdDiscKind::Drive:
        return CdioDisc::Open(location.path, true, -1, disc);
    case CdDiscKind::BinImage:
        return CdioDisc::Open(location.path, false, location.imageSectors, disc);
    case CdDiscKind::WaveSheet:
        return WaveCueDisc::Open(location.path, disc);
    }
    return E_UNEXPECTED;
}

LONGLONG CdSectorsToTime(LONGLONG sectors)
{
    // Multiplying first keeps the precision, and adding half the divisor (37) rounds: two sectors
    // give 20000037 / 75 = 266667, where plain division would give 266666.
    return (sectors * 10000000 + kCdSectorsPerSecond / 2) / kCdSectorsPerSecond;
}
