#pragma once
// A disc libcdio reads: a drive, or a cue sheet with the raw little-endian
// CD-DA image named like the sheet.

#include "Filters/VxCDASource/CdDisc.h"

#include <mutex>
#include <string>

typedef struct _CdIo CdIo_t;

class CdioDisc final : public CdDisc {
public:
    // device: a drive's device node; otherwise a cue sheet whose image holds
    // imageSectors sectors.
    static HRESULT Open(const std::string& path, bool device, LONGLONG imageSectors, std::unique_ptr<CdDisc>* disc);
    ~CdioDisc() override;

    HRESULT ReadSectors(LONG lsn, LONG count, BYTE* buffer) override;

private:
    explicit CdioDisc(CdIo_t* cdio) : m_cdio(cdio) {}
    HRESULT ReadTrackTable(LONGLONG sectorsAvailable);

    CdIo_t* m_cdio;
    std::mutex m_readLock;
};
