// A host without a string table: the default profiles are still built, with
// empty texts. This program is built without a copy of the table.

#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfilesManager.h"
#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"

#include "Platform/Win32/StringTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MissingStringTable, DefaultProfilesAreBuiltWithEmptyTexts)
{
    char text[260];
    ASSERT_EQ(LoadStringA(nullptr, 25830, text, sizeof(text)), 0) << "this program must have no string table";

    HRESULT hr = E_FAIL;
    CRavloBEProfilesManager manager(1, 2, &hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(manager.GetCount(), 36u);
    for (ULONG i = 5; i < manager.GetCount(); ++i) {
        auto* profile = dynamic_cast<CRavloBEProfile*>(manager.m_vProfiles.GetItem(i));
        ASSERT_NE(profile, nullptr);
        EXPECT_TRUE(profile->sName.empty()) << "item " << i;
        EXPECT_TRUE(profile->sDescr.empty()) << "item " << i;
        EXPECT_EQ(profile->dwNameSID, 25700u);
        EXPECT_EQ(profile->dwDescrSID, 25701u);
    }
    // The sets carry texts of their own.
    auto* set = dynamic_cast<CRavloBEThreeProfilesSet*>(manager.m_vProfiles.GetItem(0));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->sName, "Sony PSP");

    std::unique_ptr<CPSDOM> loaded(CreateFromXmlString(SaveToXmlString(&manager)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(SaveToXmlString(loaded.get()), SaveToXmlString(&manager));
}

} // namespace
