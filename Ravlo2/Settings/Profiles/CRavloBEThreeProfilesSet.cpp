#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"

void CRavloBEThreeProfilesSet::DescribeProperties(CPSPropertyMapBuilder<CRavloBEThreeProfilesSet>& map)
{
    AddInfoKeys(map);
    AddFlagKeys(map);
    map.Add("m_dwDefaultProfile", &CRavloBEThreeProfilesSet::m_dwDefaultProfile);
    map.Add("dwUserChoice", &CRavloBEThreeProfilesSet::dwUserChoice);
    map.Add("m_ProfilLow", &CRavloBEThreeProfilesSet::m_ProfilLow);
    map.Add("m_ProfilMedium", &CRavloBEThreeProfilesSet::m_ProfilMedium);
    map.Add("m_ProfilHigh", &CRavloBEThreeProfilesSet::m_ProfilHigh);
    map.Add("m_Picture", &CRavloBEThreeProfilesSet::m_Picture);
}

CRavloBEThreeProfilesSet::CRavloBEThreeProfilesSet() : CPSCommonPropertyInfoImpl(S_OK, S_OK) { FillList(); }

CRavloBEThreeProfilesSet::CRavloBEThreeProfilesSet(CPSDOM* source) : CPSCommonPropertyInfoImpl(S_OK, S_OK)
{
    auto* set = dynamic_cast<CRavloBEThreeProfilesSet*>(source);
    if (set && set->GetClassName() == kClassName)
        CopyFrom(*set);
    else
        FillList();
}

HRESULT CRavloBEThreeProfilesSet::SetChoice(LONG index)
{
    if (index < 0 || static_cast<ULONG>(index) >= GetCount())
        return E_FAIL;
    dwUserChoice = static_cast<ULONG>(index);
    return S_OK;
}

void CRavloBEThreeProfilesSet::FillList()
{
    AddItem(&m_ProfilLow);
    AddItem(&m_ProfilMedium);
    AddItem(&m_ProfilHigh);
    m_dwDefaultProfile = 1;
    dwUserChoice = 1;
}

void CRavloBEThreeProfilesSet::CopyFrom(CRavloBEThreeProfilesSet& other)
{
    CopyInfo(other);
    m_ProfilLow.Assign(other.m_ProfilLow);
    m_ProfilMedium.Assign(other.m_ProfilMedium);
    m_ProfilHigh.Assign(other.m_ProfilHigh);
    m_Picture = other.m_Picture;
    ClearItems();
    FillList();
    m_dwDefaultProfile = other.m_dwDefaultProfile;
    dwUserChoice = other.dwUserChoice;
}
