#pragma once
// One queued job of the batch encoder: its own deep copy of the job entry,
// the bytes written for it and its pass. Every accessor takes the slot's lock.

#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/Settings/CRavloBEJobEntry.h"

#include <memory>

class JobSlot {
public:
    JobSlot() = default;
    JobSlot(const JobSlot&) = delete;
    JobSlot& operator=(const JobSlot&) = delete;

    // Stores a deep copy of job; E_OUTOFMEMORY when it cannot be made.
    HRESULT SetJob(CRavloBEJobEntry& job);
    // Null until SetJob succeeded.
    CRavloBEJobEntry* GetJob();

    bool IsTwoPass();
    // 0 single pass, 1 first of two passes, 2 second of two passes.
    LONG GetCurrentPass();
    void SetTwoPass(bool twoPass, LONG currentPass);
    LONGLONG GetBytesWritten();
    void SetBytesWritten(LONGLONG bytes);

private:
    CPSCriticalSection m_lock;
    std::unique_ptr<CRavloBEJobEntry> m_job;
    LONGLONG m_bytesWritten = 0;
    bool m_twoPass = false;
    LONG m_currentPass = 0;
};
