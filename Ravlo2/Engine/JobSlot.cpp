#include "Ravlo2/Engine/JobSlot.h"

#include <new>

HRESULT JobSlot::SetJob(CRavloBEJobEntry& job)
{
    CPSAutoLock guard(m_lock);
    try {
        m_job = std::make_unique<CRavloBEJobEntry>(job);
    } catch (const std::bad_alloc&) {
        m_job.reset();
        return E_OUTOFMEMORY;
    }
    m_bytesWritten = 0;
    return S_OK;
}

CRavloBEJobEntry* JobSlot::GetJob()
{
    CPSAutoLock guard(m_lock);
    return m_job.get();
}

bool JobSlot::IsTwoPass()
{
    CPSAutoLock guard(m_lock);
    return m_twoPass;
}

LONG JobSlot::GetCurrentPass()
{
    CPSAutoLock guard(m_lock);
    return m_currentPass;
}

void JobSlot::SetTwoPass(bool twoPass, LONG currentPass)
{
    CPSAutoLock guard(m_lock);
    m_twoPass = twoPass;
    m_currentPass = currentPass;
}

LONGLONG JobSlot::GetBytesWritten()
{
    CPSAutoLock guard(m_lock);
    return m_bytesWritten;
}

void JobSlot::SetBytesWritten(LONGLONG bytes)
{
    CPSAutoLock guard(m_lock);
    m_bytesWritten = bytes;
}
