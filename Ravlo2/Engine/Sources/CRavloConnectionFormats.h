#pragma once
// The media types one pin offers, its stream type and the type chosen for it.

#include <vector>

#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Interfaces/PinInterfaces.h"
#include "Ravlo2/PropertySystem/CPSLock.h"

// One entry of a pin's preferred list; the name is informational.
struct PreferredFormat {
    GUID subtype;
    GUID formattype;
    char szName[40];
};

class CRavloConnectionFormats {
public:
    CRavloConnectionFormats();
    // Copies the types, the current index and the stream type, not the preferred list.
    CRavloConnectionFormats(const CRavloConnectionFormats& other);
    CRavloConnectionFormats& operator=(const CRavloConnectionFormats&) = delete;
    virtual ~CRavloConnectionFormats();

    // Reads the types an output pin offers; null empties the record (E_POINTER).
    virtual HRESULT ReadMediaTypes(IPin* pin);

    LONG GetStreamType();
    // The chosen type, or null when the pin offers none.
    const AM_MEDIA_TYPE* GetCurrentMediaType();

protected:
    std::vector<MediaType> m_mediaTypes;
    CPSCriticalSection m_lock;
    LONG m_currentIndex = 0;
    LONG m_streamType = -1;
    std::vector<PreferredFormat> m_preferred;

private:
    void ChooseCurrentType();
};

// The pin-model stream type of a pin whose first type is mt.
LONG StreamTypeOfMediaType(const AM_MEDIA_TYPE& mt);
