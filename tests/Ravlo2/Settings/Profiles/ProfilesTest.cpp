// Profiles, three-profile sets and the manager: indexes, copies, assignment
// and the choice of a catalogue.

#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CRavloBECmDeviceScreenSize.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfilesManager.h"
#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"
#include "Ravlo2/Settings/RegisterPersistableClasses.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

pugi::xml_node Root(pugi::xml_document& document, const std::string& text)
{
    EXPECT_TRUE(document.load_string(text.c_str()));
    return document.document_element();
}

std::vector<std::string> AttributeNames(pugi::xml_node node)
{
    std::vector<std::string> names;
    for (pugi::xml_attribute attribute : node.attributes())
        names.push_back(attribute.name());
    return names;
}

std::vector<std::string> ChildNames(pugi::xml_node node)
{
    std::vector<std::string> names;
    for (pugi::xml_node child : node.children())
        names.push_back(child.name());
    return names;
}

// A profile that differs from a new one in every group the copy must carry.
void Change(CRavloBEProfile& profile)
{
    RegisterPersistableClasses();
    profile.SetInfo("Mine", "My profile", 11, 12, false, true);
    profile.m_dwUniqueID = 0xFF0B0002;
    profile.m_nSchemaVersion = 7;
    profile.SetChoice(1);
    profile.m_dwDefaultProfile = 1;
    profile.m_CmFile.eContainerFormat.SelectByValue(4);
    profile.m_CmFile.m_CmVideo.SelectItem("CRavloBECmVideoSettingFLV", 0, PSFIND_BY_CLASS_NAME);
    profile.m_CmDevice.vDeviceFrameRate.SetValues(25000, 15000, 25000, kLongVectorNoValue);
    auto size = std::make_unique<CRavloBECmDeviceScreenSize>();
    size->dwWidth = 320;
    ASSERT_EQ(profile.m_CmDevice.vDeviceScreenSizes.AddItem(size.get()), S_OK);
    size.release();
    profile.m_Picture.m_lWidth = 16;
    profile.m_Picture.m_sType = "PNG";
}

TEST(Profile, NewProfileWritesItsIndexesAndKeysInByteOrder)
{
    CRavloBEProfile profile;
    pugi::xml_document document;
    pugi::xml_node root = Root(document, SaveToXmlString(&profile));
    EXPECT_STREQ(root.name(), "CRavloBEProfile");
    EXPECT_STREQ(root.attribute("m_nSchemaVersion").value(), "3");
    EXPECT_STREQ(root.attribute("m_dwUniqueID").value(), "0");
    EXPECT_STREQ(root.attribute("m_dwDefaultProfile").value(), "0");
    EXPECT_STREQ(root.attribute("dwUserChoice").value(), "0");
    EXPECT_EQ(AttributeNames(root),
              (std::vector<std::string>{"dwDescrSID", "dwNameSID", "dwUserChoice", "hrChangeable", "hrVisible",
                                        "m_dwDefaultProfile", "m_dwUniqueID", "m_nSchemaVersion", "sDescr", "sName"}));
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"m_CmDevice", "m_CmFile", "m_Picture"}));
    EXPECT_EQ(profile.GetPropertyKind(), PSKIND_SETTINGS);
    EXPECT_EQ(profile.AsDependencies(), nullptr);
    EXPECT_EQ(profile.AsPropertiesVector(), nullptr);
}

TEST(Profile, NewSetOffersItsMediumProfile)
{
    CRavloBEThreeProfilesSet set;
    pugi::xml_document document;
    pugi::xml_node root = Root(document, SaveToXmlString(&set));
    EXPECT_STREQ(root.attribute("m_dwDefaultProfile").value(), "1");
    EXPECT_STREQ(root.attribute("dwUserChoice").value(), "1");
    EXPECT_EQ(ChildNames(root),
              (std::vector<std::string>{"m_Picture", "m_ProfilHigh", "m_ProfilLow", "m_ProfilMedium"}));
    EXPECT_EQ(set.GetItem(static_cast<ULONG>(set.GetChoice())), &set.m_ProfilMedium);
}

struct ChoiceCase {
    const char* what;
    bool set;
    LONG index;
    HRESULT expected;
};

class ListChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ListChoice, StoresOnlyAnIndexOfTheList)
{
    const ChoiceCase& c = GetParam();
    CRavloBEProfile profile;
    CRavloBEThreeProfilesSet set;
    CPSStaticListBase* list = c.set ? set.AsStaticList() : profile.AsStaticList();
    const LONG before = list->GetChoice();
    EXPECT_EQ(list->SetChoice(c.index), c.expected);
    EXPECT_EQ(list->GetChoice(), c.expected == S_OK ? c.index : before);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ListChoice,
                         ::testing::Values(ChoiceCase{"ProfileDevice", false, 1, S_OK},
                                           ChoiceCase{"ProfilePastTheEnd", false, 2, E_FAIL},
                                           ChoiceCase{"ProfileNegative", false, -1, E_FAIL},
                                           ChoiceCase{"SetHigh", true, 2, S_OK},
                                           ChoiceCase{"SetPastTheEnd", true, 3, E_FAIL}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.what; });

TEST(Profile, SetChoiceTwoSelectsTheHighProfile)
{
    CRavloBEThreeProfilesSet set;
    ASSERT_EQ(set.SetChoice(2), S_OK);
    EXPECT_EQ(set.GetItem(2), &set.m_ProfilHigh);
}

TEST(Profile, CopyCarriesEverythingAndKeepsTheSourcesIndexes)
{
    CRavloBEProfile source;
    Change(source);
    CRavloBEProfile copy(&source);
    EXPECT_EQ(SaveToXmlString(&copy), SaveToXmlString(&source));
    EXPECT_EQ(copy.GetChoice(), 1);
    EXPECT_EQ(copy.GetDefaultIndex(), 1);
    EXPECT_EQ(copy.m_nSchemaVersion, 7);
    // The list offers the copy's own members, not the source's.
    ASSERT_EQ(copy.GetCount(), 2u);
    EXPECT_EQ(copy.GetItem(0), &copy.m_CmFile);
    EXPECT_EQ(copy.GetItem(1), &copy.m_CmDevice);
    // Deep: changing the source leaves the copy alone.
    source.m_CmDevice.vDeviceScreenSizes.RemoveAll();
    EXPECT_EQ(copy.m_CmDevice.vDeviceScreenSizes.GetCount(), 1u);
}

TEST(Profile, SetCopyCarriesItsMembersAndIndexes)
{
    CRavloBEThreeProfilesSet source;
    source.SetInfo("Trio", "Three of a kind", 1, 2, true, false);
    Change(source.m_ProfilHigh);
    source.SetChoice(2);
    source.m_dwDefaultProfile = 0;
    CRavloBEThreeProfilesSet copy(&source);
    EXPECT_EQ(SaveToXmlString(&copy), SaveToXmlString(&source));
    EXPECT_EQ(copy.GetItem(2), &copy.m_ProfilHigh);
    EXPECT_EQ(copy.GetChoice(), 2);
    EXPECT_EQ(copy.GetDefaultIndex(), 0);
}

TEST(Profile, CopyOfAnotherClassOrOfNothingIsANewObject)
{
    const std::string newProfile = SaveToXmlString(std::make_unique<CRavloBEProfile>().get());
    const std::string newSet = SaveToXmlString(std::make_unique<CRavloBEThreeProfilesSet>().get());
    CRavloBEThreeProfilesSet set;
    set.SetChoice(2);
    set.sName = "not a profile";
    CRavloBEProfile changed;
    Change(changed);

    EXPECT_EQ(SaveToXmlString(std::make_unique<CRavloBEProfile>(&set).get()), newProfile);
    EXPECT_EQ(SaveToXmlString(std::make_unique<CRavloBEProfile>(nullptr).get()), newProfile);
    EXPECT_EQ(SaveToXmlString(std::make_unique<CRavloBEThreeProfilesSet>(&changed).get()), newSet);
    EXPECT_EQ(SaveToXmlString(std::make_unique<CRavloBEThreeProfilesSet>(nullptr).get()), newSet);
}

struct SelectionCase {
    const char* what;
    LONG type;
    LONG kind;
    HRESULT result;
    ULONG count;
    LONG choice;
};

class CatalogueSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(CatalogueSelection, BuildsTheListOfThePair)
{
    const SelectionCase& c = GetParam();
    HRESULT hr = S_FALSE;
    CRavloBEProfilesManager manager(c.type, c.kind, &hr);
    EXPECT_EQ(hr, c.result);
    EXPECT_EQ(manager.GetCount(), c.count);
    EXPECT_EQ(manager.m_vProfiles.GetChoice(), c.choice);
    EXPECT_EQ(manager.m_nSchemaVersion, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, CatalogueSelection,
    ::testing::Values(SelectionCase{"Avi", 1, 2, S_OK, 36, 1}, SelectionCase{"AviAsDevice", 1, 3, S_OK, 38, 0},
                      SelectionCase{"PspAsDevice", 0x40, 3, S_OK, 38, 0},
                      SelectionCase{"ThreeGpp", 2, 1, S_OK, 3, -1}, SelectionCase{"Mpeg1", 16, 1, S_OK, 1, -1},
                      SelectionCase{"Mpeg2", 32, 1, S_OK, 1, -1}, SelectionCase{"Mpeg4", 4, 2, E_NOTIMPL, 0, -1},
                      SelectionCase{"WindowsMedia", 8, 1, E_INVALIDARG, 0, -1},
                      SelectionCase{"NoType", 0, 3, E_INVALIDARG, 0, -1},
                      SelectionCase{"NoKind", 1, 0, E_INVALIDARG, 0, -1},
                      SelectionCase{"ThreeGppInTheAviGroup", 2, 2, E_INVALIDARG, 0, -1}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.what; });

TEST(ProfilesManager, CatalogueWithoutResultPointerStillBuilds)
{
    CRavloBEProfilesManager manager(2, 1, nullptr);
    EXPECT_EQ(manager.GetCount(), 3u);
}

TEST(ProfilesManager, CopyIsDeepAndKeepsTheChoice)
{
    CRavloBEProfilesManager source(2, 1, nullptr);
    ASSERT_EQ(source.m_vProfiles.SetChoice(2), S_OK);
    CRavloBEProfilesManager copy(source);
    EXPECT_EQ(SaveToXmlString(&copy), SaveToXmlString(&source));
    EXPECT_EQ(copy.m_vProfiles.GetChoice(), 2);
    EXPECT_NE(copy.m_vProfiles.GetItem(0), source.m_vProfiles.GetItem(0));
}

TEST(ProfilesManager, AssignReplacesTheList)
{
    CRavloBEProfilesManager target(16, 1, nullptr);
    CRavloBEProfilesManager source(2, 1, nullptr);
    target.Assign(source);
    EXPECT_EQ(SaveToXmlString(&target), SaveToXmlString(&source));
    target.Assign(target);
    EXPECT_EQ(SaveToXmlString(&target), SaveToXmlString(&source));
}

TEST(ProfilesManager, AssignOfAListWithAForeignItemLeavesItEmpty)
{
    CRavloBEProfilesManager source;
    for (CPSDOM* item : std::initializer_list<CPSDOM*>{new CRavloBEProfile, new CRavloBEThreeProfilesSet,
                                                       new CRavloBECmDeviceScreenSize})
        ASSERT_EQ(source.m_vProfiles.AddItem(item), S_OK);
    source.m_vProfiles.SetChoice(1);
    CRavloBEProfilesManager target(2, 1, nullptr);
    target.Assign(source);
    EXPECT_EQ(target.GetCount(), 0u);
}

} // namespace
