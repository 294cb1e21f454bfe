#pragma once
// Three profiles of one purpose in three qualities: low (fast), medium
// (balanced) and high. A new set offers the medium one as default and choice.

#include "Ravlo2/Settings/Profiles/CRavloBEProfile.h"

class CRavloBEThreeProfilesSet : public CPSPersistable<CRavloBEThreeProfilesSet>,
                                 public CPSStaticListBaseImpl,
                                 public CPSCommonPropertyInfoImpl {
public:
    static constexpr const char* kClassName = "CRavloBEThreeProfilesSet";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBEThreeProfilesSet>& map);

    CRavloBEThreeProfilesSet();
    // A deep copy when source is a CRavloBEThreeProfilesSet; otherwise an
    // ordinary new set.
    explicit CRavloBEThreeProfilesSet(CPSDOM* source);
    CRavloBEThreeProfilesSet(const CRavloBEThreeProfilesSet&) = delete;
    CRavloBEThreeProfilesSet& operator=(const CRavloBEThreeProfilesSet&) = delete;

    CPSStaticListBase* AsStaticList() override { return this; }
    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_SETTINGS; }

    LONG GetDefaultIndex() override { return static_cast<LONG>(m_dwDefaultProfile); }
    LONG GetChoice() override { return static_cast<LONG>(dwUserChoice); }
    // Stores an index below 3; E_FAIL otherwise. No notification.
    HRESULT SetChoice(LONG index) override;
    void FillList() override;

    ULONG m_dwDefaultProfile = 1;
    ULONG dwUserChoice = 1;
    CRavloBEProfile m_ProfilLow;
    CRavloBEProfile m_ProfilMedium;
    CRavloBEProfile m_ProfilHigh;
    CVXBPSPicture m_Picture;

private:
    void CopyFrom(CRavloBEThreeProfilesSet& other);
};
