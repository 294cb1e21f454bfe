/*
 * Reads the media types of an output pin into a list, takes the stream type from the first one and
 * picks a current entry. Construction uses the same read with a null pin to reach the empty state.
 * The pointer to the current type leads into the list, so the next read invalidates it.
 */
#include "Ravlo2/Engine/Sources/CRavloConnectionFormats.h"

#include "Ravlo2/Engine/GraphUtilitiesDetail.h"
#include "Ravlo2/Engine/Sources/IRavloCnManager.h"

using GraphUtilitiesDetail::MediaTypePtr;
using GraphUtilitiesDetail::NextMediaType;

namespace {

const PreferredFormat DefaultPreferredFormats[] = {
    {MEDIASUBTYPE_YUY2, FORMAT_VideoInfo, "YUY2"},
    {MEDIASUBTYPE_YV12, FORMAT_VideoInfo, "YV12"},
    {MEDIASUBTYPE_RGB24, FORMAT_VideoInfo, "RGB24"},
};

} // namespace

LONG StreamTypeOfMediaType(const AM_MEDIA_TYPE& mt)
{
    // Has to come before the general video test, which would otherwise claim subpictures with a
    // video major type.
    if (mt.majortype == MEDIATYPE_Video && mt.subtype == MEDIASUBTYPE_DVD_SUBPICTURE)
        return RAVLO_STREAM_SUBPICTURE;
    if (mt.majortype == MEDIATYPE_Video || mt.majortype == MEDIATYPE_Interleaved ||
        mt.majortype == MEDIATYPE_AnalogVideo)
        return RAVLO_STREAM_VIDEO;
    if (mt.majortype == MEDIATYPE_Audio || mt.majortype == MEDIATYPE_AnalogAudio)
        return RAVLO_STREAM_AUDIO;
    if (mt.majortype == MEDIATYPE_Text)
        return RAVLO_STREAM_TEXT;
    return RAVLO_STREAM_NONE;
}

CRavloConnectionFormats::CRavloConnectionFormats() { ReadMediaTypes(nullptr); }

CRavloConnectionFormats::CRavloConnectionFormats(const CRavloConnectionFormats& other)
{
    // Only the source object needs locking, as nobody else can reach the one under construction.
    CPSAutoLock lock(const_cast<CPSCriticalSection&>(other.m_lock));
    m_mediaTypes = other.m_mediaTypes;
    m_currentIndex = other.m_currentIndex;
    m_streamType = other.m_streamType;
}

CRavloConnectionFormats::~CRavloConnectionFormats() = default;

HRESULT CRavloConnectionFormats::ReadMediaTypes(IPin* pin)
{
    CPSAutoLock lock(m_lock);
    // The reset precedes every check, so an early return, such as S_FALSE for an input pin, leaves
    // an empty record and not the previous pin's types.
    m_mediaTypes.clear();
    m_currentIndex = 0;
    m_streamType = RAVLO_STREAM_NONE;
    if (!pin)
        return E_POINTER;
    PIN_DIRECTION direction = PINDIR_OUTPUT;
    if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_INPUT)
        return S_FALSE;
    ComPtr<IEnumMediaTypes> types;
    const HRESULT hr = pin->EnumMediaTypes(&types);
    if (FAILED(hr))
        return hr;
    MediaTypePtr mt;
    while (NextMediaType(types, &mt) == S_OK) {
        if (mt)
            m_mediaTypes.emplace_back(*mt);
    }
    if (m_mediaTypes.empty())
        return E_FAIL;
    m_streamType = StreamTypeOfMediaType(m_mediaTypes.front());
    ChooseCurrentType();
    return S_OK;
}

void CRavloConnectionFormats::ChooseCurrentType()
{
    // In these cases the index stays at the 0 that ReadMediaTypes has set.
    if (m_streamType != RAVLO_STREAM_VIDEO || m_mediaTypes.size() == 1)
        return;
    // The defaults step in only for an empty list; entries already there stay in force.
    if (m_preferred.empty())
        m_preferred.assign(std::begin(DefaultPreferredFormats), std::end(DefaultPreferredFormats));
    // The preferred order outranks the pin's own. With the defaults, a pin offering RGB24 at 0 and
    // YUY2 at 1, both as FORMAT_VideoInfo, gets index 1. Without a match the index remains 0.
    for (const PreferredFormat& preferred : m_preferred) {
        for (size_t i = 0; i < m_mediaTypes.size(); ++i) {
            if (m_mediaTypes[i].subtype == preferred.subtype && m_mediaTypes[i].formattype == preferred.formattype) {
                m_currentIndex = static_cast<LONG>(i);
                return;
            }
        }
    }
}

LONG CRavloConnectionFormats::GetStreamType()
{
    CPSAutoLock lock(m_lock);
    return m_streamType;
}

const AM_MEDIA_TYPE* CRavloConnectionFormats::GetCurrentMediaType()
{
    CPSAutoLock lock(m_lock);
    if (m_mediaTypes.empty())
        return nullptr;
    return &m_mediaTypes[static_cast<size_t>(m_currentIndex)];
}
