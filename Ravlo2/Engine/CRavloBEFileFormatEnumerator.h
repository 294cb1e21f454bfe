#pragma once
// The destination formats the system can write: a fixed table, of which six
// rows are active, and on request the built-in profile list of one of them.
// A base of the batch encoder, which supplies the IUnknown methods.

#include "Ravlo2/Engine/BatchEncoderEnumeratorInterfaces.h"
#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfilesManager.h"

#include <memory>
#include <vector>

class CRavloBEFileFormatEnumerator : public IBEDestFormatsEnumerator {
public:
    CRavloBEFileFormatEnumerator();
    CRavloBEFileFormatEnumerator(const CRavloBEFileFormatEnumerator&) = delete;
    CRavloBEFileFormatEnumerator& operator=(const CRavloBEFileFormatEnumerator&) = delete;

    STDMETHODIMP Reserved(LONG reserved) override;
    STDMETHODIMP Clear() override;
    STDMETHODIMP GetFormatCount(LONG* count, LONG group) override;
    STDMETHODIMP GetFormat(LONG index, LONG group, BEDestFormatInfo* format) override;
    STDMETHODIMP GetProfilesXml(LONG index, LONG group, std::string* xml) override;
    STDMETHODIMP GetProfiles(LONG index, LONG group, CRavloBEProfilesManager* profiles) override;
    STDMETHODIMP Reserved2(LONG first, LONG second) override;
    STDMETHODIMP Reserved3(LONG first, LONG second) override;

    virtual ~CRavloBEFileFormatEnumerator();
    // Makes the active list again from the table; a failure of OnRefresh is returned.
    virtual HRESULT Refresh();
    virtual HRESULT OnRefresh();
    // S_OK when an active format has this identifier, else S_FALSE.
    virtual HRESULT IsFormatActive(const GUID* format);

private:
    struct FormatEntry {
        explicit FormatEntry(const BEDestFormatInfo& row) : info(row) {}
        BEDestFormatInfo info;
        CPSCriticalSection lock;
        // Null until the entry's profile list is first built.
        std::unique_ptr<CRavloBEProfilesManager> profiles;
    };

    // The index-th active entry of the group, or null when there is none.
    FormatEntry* FindEntry(LONG index, LONG group);
    // Replaces the entry's profile list by a freshly built catalogue.
    static HRESULT BuildProfiles(FormatEntry& entry);

    std::vector<std::unique_ptr<FormatEntry>> m_active;
    std::vector<BEDestFormatInfo> m_table;
    CPSCriticalSection m_lock;
};
