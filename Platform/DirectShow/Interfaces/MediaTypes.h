#pragma once
// AM_MEDIA_TYPE and the helpers that create, copy and free it. The format
// block and the structure handed out by CreateMediaType are task memory.

#include "Platform/Com/Unknown.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

struct AM_MEDIA_TYPE {
    GUID majortype;
    GUID subtype;
    BOOL bFixedSizeSamples;
    BOOL bTemporalCompression;
    ULONG lSampleSize;
    GUID formattype;
    IUnknown* pUnk;
    ULONG cbFormat;
    BYTE* pbFormat;
};
using PAM_MEDIA_TYPE = AM_MEDIA_TYPE*;

extern "C" {
// A deep copy in task memory, or NULL when out of memory or pSrc is NULL.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* pSrc);
// Deep copy into an uninitialised *pmtTarget; E_OUTOFMEMORY leaves it empty.
HRESULT CopyMediaType(AM_MEDIA_TYPE* pmtTarget, const AM_MEDIA_TYPE* pmtSource);
// Frees the format block and releases pUnk; the structure itself stays.
void FreeMediaType(AM_MEDIA_TYPE& mt);
// FreeMediaType, then frees the structure; NULL is ignored.
void DeleteMediaType(AM_MEDIA_TYPE* pmt);
}
