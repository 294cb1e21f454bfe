#pragma once
// A media type as a value: copies are deep, the destructor frees the format
// block and releases pUnk. It is an AM_MEDIA_TYPE, so it passes straight to
// any interface that takes one.

#include "Platform/DirectShow/Interfaces/MediaTypes.h"

class MediaType : public AM_MEDIA_TYPE {
public:
    MediaType();
    MediaType(REFGUID major, REFGUID sub, REFGUID format = GUID_NULL);
    // A failed copy (out of memory) leaves an empty type; use Set to see the error.
    MediaType(const AM_MEDIA_TYPE& other);
    MediaType(const MediaType& other);
    MediaType(MediaType&& other) noexcept;
    MediaType& operator=(const AM_MEDIA_TYPE& other);
    MediaType& operator=(const MediaType& other);
    MediaType& operator=(MediaType&& other) noexcept;
    ~MediaType();

    HRESULT Set(const AM_MEDIA_TYPE& other);
    void Clear();

    // Replaces the format block with size bytes (copied from data when given).
    HRESULT SetFormat(const void* data, ULONG size);
    // The block viewed as T, or NULL when it is shorter than T.
    template <class T>
    T* FormatAs() const
    {
        return cbFormat >= sizeof(T) ? reinterpret_cast<T*>(pbFormat) : nullptr;
    }

    bool IsValid() const { return majortype != GUID_NULL; }
    // Major type, subtype and format type are all given.
    bool IsFullySpecified() const;
    // Every GUID that partial gives is equal here; a format block in partial must match too.
    bool Matches(const AM_MEDIA_TYPE& partial) const;
    // Same GUIDs and the same format block.
    bool Equals(const AM_MEDIA_TYPE& other) const;
    bool operator==(const MediaType& other) const { return Equals(other); }

    // A task-memory copy for an out parameter (an enumerator's Next).
    AM_MEDIA_TYPE* CreateCopy() const { return CreateMediaType(this); }
};
