/*
 * Offers one video encoder by count, index and profile XML, and answers the audio queries as not
 * implemented. The constructor fills a full list of each kind with one fixed record and then
 * selects its first entry. The video queries read the selected list, not the full one. Each kind
 * has its own lock, taken by its queries and by its selection method.
 */
#include "Ravlo2/Engine/CRavloBEVideoEncoderEnumerator.h"

#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CRavloZRV5EncoderProfiles.h"

#include <cstring>
#include <new>

namespace {

constexpr DWORD kVideoCategory = 4;
constexpr DWORD kAudioCategory = 3;

BEEncoderInfo MakeEncoder(const GUID& encoder, const char* name, DWORD nameSID, DWORD category)
{
    BEEncoderInfo record;
    // Zeroing the record first gives szName its terminator: strncpy copies at most sizeof - 1
    // characters and adds none when the name is that long or longer.
    std::memset(&record, 0, sizeof(record));
    record.guidEncoder = encoder;
    std::strncpy(record.szName, name, sizeof(record.szName) - 1);
    record.wszDescription[0] = u' ';
    record.dwNameSID = nameSID;
    record.dwCategory = category;
    return record;
}

// The guidEncoder values of the ZRV5 video and the AMR audio codec settings.
constexpr GUID kZrv5Encoder = {0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x11}};
constexpr GUID kAmrEncoder = {0xBCEB276C, 0x1F69, 0x4DBF, {0xBC, 0xBF, 0x19, 0x40, 0xA3, 0x5E, 0x86, 0x29}};

} // namespace

CRavloBEVideoEncoderEnumerator::CRavloBEVideoEncoderEnumerator()
{
    m_videoEncoders.push_back(MakeEncoder(kZrv5Encoder, "ZRV5 Encoder", 25932, kVideoCategory));
    m_audioEncoders.push_back(MakeEncoder(kAmrEncoder, "AMR Audio Encoder", 25884, kAudioCategory));
    // Inside a constructor these virtual calls reach this class's versions, even while a derived
    // object is being built.
    SelectDefaultVideoEncoder();
    SelectDefaultAudioEncoder();
}

CRavloBEVideoEncoderEnumerator::~CRavloBEVideoEncoderEnumerator() = default;

STDMETHODIMP CRavloBEVideoEncoderEnumerator::GetEncoderCount(LONG, LONG* count)
{
    CPSAutoLock guard(m_videoLock);
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(m_selectedVideoEncoders.size());
    return S_OK;
}

STDMETHODIMP CRavloBEVideoEncoderEnumerator::GetEncoder(LONG, ULONG index, BEEncoderInfo* encoder)
{
    CPSAutoLock guard(m_videoLock);
    if (!encoder)
        return E_POINTER;
    // With the one default encoder selected, index 0 is copied out and index 1 is refused. A
    // negative index converted to ULONG becomes a large one and fails here too.
    if (index >= m_selectedVideoEncoders.size())
        return E_INVALIDARG;
    *encoder = m_selectedVideoEncoders[index];
    return S_OK;
}

STDMETHODIMP CRavloBEVideoEncoderEnumerator::GetEncoderProfilesXml(LONG, LONG, std::string* xml)
{
    CPSAutoLock guard(m_videoLock);
    if (!xml)
        return E_POINTER;
    xml->clear();
    try {
        CRavloZRV5EncoderProfiles profiles;
        *xml = SaveToXmlString(&profiles);
    } catch (const std::bad_alloc&) {
        xml->clear();
    }
    // S_FALSE passes SUCCEEDED, and it is also the answer after an allocation failure, when the
    // string is left empty.
    return S_FALSE;
}

STDMETHODIMP CRavloBEVideoEncoderEnumerator::GetAudioEncoderCount(LONG, LONG* count)
{
    CPSAutoLock guard(m_audioLock);
    return count ? E_NOTIMPL : E_POINTER;
}

STDMETHODIMP CRavloBEVideoEncoderEnumerator::GetAudioEncoder(LONG, ULONG, BEEncoderInfo* encoder)
{
    CPSAutoLock guard(m_audioLock);
    return encoder ? E_NOTIMPL : E_POINTER;
}

STDMETHODIMP CRavloBEVideoEncoderEnumerator::GetAudioEncoderProfilesXml(LONG, LONG, std::string*)
{
    CPSAutoLock guard(m_audioLock);
    return E_NOTIMPL;
}

HRESULT CRavloBEVideoEncoderEnumerator::SelectDefaultVideoEncoder()
{
    CPSAutoLock guard(m_videoLock);
    // Clearing first keeps a repeated call from selecting the same encoder twice. An empty full
    // list leaves nothing selected, still with S_OK.
    m_selectedVideoEncoders.clear();
    if (!m_videoEncoders.empty())
        m_selectedVideoEncoders.push_back(m_videoEncoders.front());
    return S_OK;
}

HRESULT CRavloBEVideoEncoderEnumerator::SelectDefaultAudioEncoder()
{
    CPSAutoLock guard(m_audioLock);
    m_selectedAudioEncoders.clear();
    if (!m_audioEncoders.empty())
        m_selectedAudioEncoders.push_back(m_audioEncoders.front());
    return S_OK;
}
