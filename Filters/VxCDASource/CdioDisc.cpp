/*
 * Opens a drive or cue sheet through libcdio, turns its table of contents into the track list and
 * reads raw audio sectors. Open takes the libcdio handle and wraps it in an object at once, so
 * that a later failure releases it through the destructor. The caller's pointer is set only after
 * the track table has been read and accepted. ReadSectors then works on the same handle, one
 * caller at a time.
 */
#include "Filters/VxCDASource/CdioDisc.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <algorithm>

namespace {

// Drives take audio reads of a few dozen sectors at most.
constexpr LONG kSectorsPerRead = 24;
constexpr DWORD kErrorNotReady = 21;
constexpr DWORD kErrorReadFault = 30;

} // namespace

HRESULT CdioDisc::Open(const std::string& path, bool device, LONGLONG imageSectors, std::unique_ptr<CdDisc>* disc)
{
    // libcdio warns on stderr about short pregaps and the like, which are no faults.
    cdio_loglevel_default = CDIO_LOG_ERROR;
    CdIo_t* cdio = device ? cdio_open(path.c_str(), DRIVER_DEVICE) : cdio_open_cue(path.c_str());
    if (!cdio)
        return device ? HRESULT_FROM_WIN32(kErrorNotReady) : VFW_E_INVALID_FILE_FORMAT;
    std::unique_ptr<CdioDisc> opened(new CdioDisc(cdio));
    // A drive has no image size to compare with, and -1 switches that check off.
    const HRESULT hr = opened->ReadTrackTable(device ? -1 : imageSectors);
    if (FAILED(hr))
        return hr;
    *disc = std::move(opened);
    return S_OK;
}

CdioDisc::~CdioDisc() { cdio_destroy(m_cdio); }

HRESULT CdioDisc::ReadTrackTable(LONGLONG sectorsAvailable)
{
    const track_t first = cdio_get_first_track_num(m_cdio);
    const track_t count = cdio_get_num_tracks(m_cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return VFW_E_INVALID_FILE_FORMAT;
    // The lead-out's start serves as the end of the last track, which has no following track to
    // bound it.
    const lsn_t leadout = cdio_get_track_lsn(m_cdio, CDIO_CDROM_LEADOUT_TRACK);
    for (int number = first; number < first + count; ++number) {
        const track_t track = static_cast<track_t>(number);
        const lsn_t start = cdio_get_track_lsn(m_cdio, track);
        const bool last = number + 1 == first + count;
        const lsn_t end = last ? leadout : cdio_get_track_lsn(m_cdio, static_cast<track_t>(track + 1));
        if (start == CDIO_INVALID_LSN || end == CDIO_INVALID_LSN || start < 0)
            return VFW_E_INVALID_FILE_FORMAT;
        // An image that ends before a track does was cut short.
        if (sectorsAvailable >= 0 && end > sectorsAvailable)
            return VFW_E_FILE_TOO_SHORT;
        if (end <= start)
            return sectorsAvailable >= 0 ? VFW_E_FILE_TOO_SHORT : VFW_E_INVALID_FILE_FORMAT;
        const bool audio = cdio_get_track_format(m_cdio, track) == TRACK_FORMAT_AUDIO;
        // Tracks starting at 0 and 15000 with the lead-out at 40000 get lengths of 15000 and
        // 25000.
        m_tracks.push_back({number, start, end - start, audio});
    }
    return CheckAudio();
}

HRESULT CdioDisc::ReadSectors(LONG lsn, LONG count, BYTE* buffer)
{
    // Held for the whole request, so the chunks of two callers cannot interleave on the shared
    // handle.
    std::lock_guard lock(m_readLock);
    while (count > 0) {
        // A request for 60 sectors goes out as 24, 24 and 12. If a later chunk fails, the earlier
        // ones are already in the buffer.
        const LONG now = std::min(count, kSectorsPerRead);
        if (cdio_read_audio_sectors(m_cdio, buffer, lsn, static_cast<uint32_t>(now)) != DRIVER_OP_SUCCESS)
            return HRESULT_FROM_WIN32(kErrorReadFault);
        buffer += static_cast<size_t>(now) * kCdSectorBytes;
        lsn += now;
        count -= now;
    }
    return S_OK;
}
