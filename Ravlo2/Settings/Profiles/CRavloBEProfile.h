#pragma once
// The unit in which a host chooses how a job is converted: the file-format
// settings, what the target device accepts, a picture, the texts and the
// identifier of a built-in profile. Its list offers the file and the device
// settings.

#include "Ravlo2/Settings/CRavloBECmDeviceFormatSettings.h"
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"

#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSStaticListBaseImpl.h"
#include "Ravlo2/PropertySystem/CVXBPSPicture.h"

class CRavloBEProfile : public CPSPersistable<CRavloBEProfile>,
                        public CPSStaticListBaseImpl,
                        public CPSCommonPropertyInfoImpl {
public:
    static constexpr const char* kClassName = "CRavloBEProfile";
    static constexpr LONG kSchemaVersion = 3;
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBEProfile>& map);

    CRavloBEProfile();
    // A deep copy when source is a CRavloBEProfile; otherwise (null, another
    // class) an ordinary new profile. Reading the source is not locked.
    explicit CRavloBEProfile(CPSDOM* source);
    CRavloBEProfile(const CRavloBEProfile&) = delete;
    CRavloBEProfile& operator=(const CRavloBEProfile&) = delete;

    CPSStaticListBase* AsStaticList() override { return this; }
    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_SETTINGS; }

    LONG GetDefaultIndex() override { return static_cast<LONG>(m_dwDefaultProfile); }
    LONG GetChoice() override { return static_cast<LONG>(dwUserChoice); }
    // Stores an index below the item count; E_FAIL otherwise. No notification.
    HRESULT SetChoice(LONG index) override;
    void FillList() override;

    // The copy of the copy constructor, into this profile: texts, flags,
    // file settings, device lists, picture, identifier, then the indexes and
    // schema version of the other.
    void Assign(CRavloBEProfile& other);

    LONG m_nSchemaVersion = kSchemaVersion;
    ULONG m_dwDefaultProfile = 0;
    ULONG dwUserChoice = 0;
    CRavloBECmFileFormatSettings m_CmFile;
    CRavloBECmDeviceFormatSettings m_CmDevice;
    CVXBPSPicture m_Picture;
    // 0xFF, device, index, quality from the most significant byte.
    ULONG m_dwUniqueID = 0;
};
