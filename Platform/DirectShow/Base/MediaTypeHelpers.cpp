/*
 * Copies and frees AM_MEDIA_TYPE structures, with the format block in COM task memory and pUnk
 * reference counted. CreateMediaType and DeleteMediaType build on CopyMediaType and FreeMediaType
 * for a structure that is itself in task memory.
 */
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/MediaTypes.h"

#include <cstring>

extern "C" {

// The target is overwritten without being freed, so it must not own anything yet.
HRESULT CopyMediaType(AM_MEDIA_TYPE* pmtTarget, const AM_MEDIA_TYPE* pmtSource)
{
    if (!pmtTarget || !pmtSource)
        return E_POINTER;
    if (pmtTarget == pmtSource)
        return S_OK;
    *pmtTarget = *pmtSource;
    pmtTarget->pbFormat = nullptr;
    if (pmtSource->cbFormat != 0 && pmtSource->pbFormat) {
        pmtTarget->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(pmtSource->cbFormat));
        if (!pmtTarget->pbFormat) {
            // The struct copy took the source's pUnk without a reference; clearing it keeps a
            // later free from releasing one that was never taken.
            pmtTarget->cbFormat = 0;
            pmtTarget->pUnk = nullptr;
            return E_OUTOFMEMORY;
        }
        std::memcpy(pmtTarget->pbFormat, pmtSource->pbFormat, pmtSource->cbFormat);
    } else {
        pmtTarget->cbFormat = 0;
    }
    if (pmtTarget->pUnk)
        pmtTarget->pUnk->AddRef();
    return S_OK;
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* pSrc)
{
    if (!pSrc)
        return nullptr;
    auto* created = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!created)
        return nullptr;
    if (FAILED(CopyMediaType(created, pSrc))) {
        CoTaskMemFree(created);
        return nullptr;
    }
    return created;
}

void FreeMediaType(AM_MEDIA_TYPE& mt)
{
    if (mt.pbFormat) {
        CoTaskMemFree(mt.pbFormat);
        mt.pbFormat = nullptr;
    }
    mt.cbFormat = 0;
    if (mt.pUnk) {
        mt.pUnk->Release();
        mt.pUnk = nullptr;
    }
}

void DeleteMediaType(AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return;
    FreeMediaType(*pmt);
    CoTaskMemFree(pmt);
}

} // extern "C"
