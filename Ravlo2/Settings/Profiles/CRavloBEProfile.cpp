#include "Ravlo2/Settings/Profiles/CRavloBEProfile.h"

void CRavloBEProfile::DescribeProperties(CPSPropertyMapBuilder<CRavloBEProfile>& map)
{
    AddInfoKeys(map);
    AddFlagKeys(map);
    map.Add("m_nSchemaVersion", &CRavloBEProfile::m_nSchemaVersion);
    map.Add("m_CmDevice", &CRavloBEProfile::m_CmDevice);
    map.Add("m_CmFile", &CRavloBEProfile::m_CmFile);
    map.Add("dwUserChoice", &CRavloBEProfile::dwUserChoice);
    map.Add("m_dwDefaultProfile", &CRavloBEProfile::m_dwDefaultProfile);
    map.Add("m_Picture", &CRavloBEProfile::m_Picture);
    map.Add("m_dwUniqueID", &CRavloBEProfile::m_dwUniqueID);
}

CRavloBEProfile::CRavloBEProfile() : CPSCommonPropertyInfoImpl(S_OK, S_OK) { FillList(); }

CRavloBEProfile::CRavloBEProfile(CPSDOM* source) : CPSCommonPropertyInfoImpl(S_OK, S_OK)
{
    auto* profile = dynamic_cast<CRavloBEProfile*>(source);
    if (profile && profile->GetClassName() == kClassName)
        Assign(*profile);
    else
        FillList();
}

HRESULT CRavloBEProfile::SetChoice(LONG index)
{
    if (index < 0 || static_cast<ULONG>(index) >= GetCount())
        return E_FAIL;
    dwUserChoice = static_cast<ULONG>(index);
    return S_OK;
}

void CRavloBEProfile::FillList()
{
    AddItem(&m_CmFile);
    AddItem(&m_CmDevice);
    m_dwDefaultProfile = 0;
    dwUserChoice = 0;
}

void CRavloBEProfile::Assign(CRavloBEProfile& other)
{
    if (&other == this)
        return;
    CopyInfo(other);
    m_CmFile.Assign(other.m_CmFile);
    m_CmDevice.vDeviceFrameRate = other.m_CmDevice.vDeviceFrameRate;
    m_CmDevice.vDeviceScreenSizes.RemoveAll();
    m_CmDevice.vDeviceScreenSizes.Assign(other.m_CmDevice.vDeviceScreenSizes);
    m_Picture = other.m_Picture;
    m_dwUniqueID = other.m_dwUniqueID;
    ClearItems();
    FillList();
    // FillList resets the indexes; the source's survive it.
    m_nSchemaVersion = other.m_nSchemaVersion;
    m_dwDefaultProfile = other.m_dwDefaultProfile;
    dwUserChoice = other.dwUserChoice;
}
