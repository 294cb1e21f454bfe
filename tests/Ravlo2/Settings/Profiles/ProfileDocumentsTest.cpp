// Profile documents: every class registered at once, catalogue lists that
// survive saving and loading byte for byte, and damaged documents.

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsOGGEncoder.h"
#include "Ravlo2/Settings/CRavloBECmDeviceScreenSize.h"
#include "Ravlo2/Settings/CRavloBEJobEntry.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfilesManager.h"
#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"
#include "Ravlo2/Settings/RegisterPersistableClasses.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Names the registry must be able to create, compared whole with what each object reports as its
// class name. The template properties carry their value type in the name exactly as spelled, which
// is why one contains a space. Both registration tests walk this list, so a class added here is
// checked in each of them.
const char* const kRegisteredClasses[] = {
    "CRavloBESourceSegment", "CRavloBEOneFileSource", "CRavloBEDestStream", "CRavloBEJobEntry",
    "CPropContainerFormat", "CPropContainer3GPPSpecification", "CRavloBECmResizeMethod",
    "CRavloBECmFileFormatSettings", "CRavloBECmDeviceFormatSettings", "CRavloBECmDeviceScreenSize",
    "CRavloBEProfile", "CRavloBEThreeProfilesSet", "CRavloBEProfilesManager", "CPropZRV5EncoderFOURCCs",
    "CPropEncoderProfile", "CPropVideoQuality", "CPropQuantizationMode", "CPropPsychovisualLevel",
    "CPropContentType", "CPropInterlaced", "CRavloBECmVideoSettingZRV5", "CRavloBECmVideoSettingWMV",
    "ZRV5x2PropertyAVCProfile", "CRavloBECmVideoSettingMJPEG", "CRavloBECmVideoSettings",
    "CRavloBECmVideoSettingFLV", "CPropDisplayAspectRatio", "CRavloBECmVideoSettingMPEG1",
    "CRavloBECmVideoSettingMPEG2", "CPropVideoBitrateControlMode", "CDSCRavloBECmLongVector",
    "CDSCRavloBECmAudioBitrateMode", "CDSCRavloBECmAudioSettingsStereomode", "CRavloBECmAudioSettingsLameEncoder",
    "CRavloBECmAudioSettingsAMREncoder", "CRavloBECmAudioSettingsG726Encoder", "CRavloBECmAudioSettingsOGGEncoder",
    "CRavloBECmAudioSettingsAACEncoder", "CRavloBECmAudioSettingsWMAEncoder",
    "CRavloBECmAudioSettingsIMAADPCMEncoder", "CRavloBECmAudioSettingsPCMEncoder", "CRavloBECmAudioSettings",
    "CRavloBECmAudioSettingsMpegLayer2Encoder",
    // The property system's own classes.
    "CVXBPSObjectContainer", "CVXBPSPicture", "CPSPropertiesVectorImpl", "CSampleProperty_long",
    "CSampleProperty_int", "CSampleProperty_unsigned long", "CSampleProperty_double", "CSampleProperty___int64",
    "PROP_STRING", "PROP_WSTRING", "PROP_BOOL", "PROP_ENUM_ENTRY"};

TEST(PersistableClasses, EveryClassCanBeCreatedByNameAfterOneRegistration)
{
    // The second call right after the first requires that repeating the registration does no harm.
    RegisterPersistableClasses();
    RegisterPersistableClasses();
    for (const char* name : kRegisteredClasses) {
        // The caller owns the created object; the smart pointer frees it at the end of each turn.
        std::unique_ptr<CPSDOM> object(CPSClassRegistry::CreateObjectByClassName(name));
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->GetClassName(), name);
    }
}

// Converters and sample profiles may be created on several threads at once:
// whichever returns first from the registration finds every class.
TEST(PersistableClasses, RegistrationFromManyThreadsFindsEveryClass)
{
    // Holds the threads back until all four exist, so that they enter the registration close
    // together. Without it the first thread could finish before the last one starts, and nothing
    // would overlap.
    std::latch start(1);
    // The threads only count misses; the single assertion runs on the main thread after the joins.
    std::atomic<int> missing{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            start.wait();
            RegisterPersistableClasses();
            for (const char* name : kRegisteredClasses) {
                std::unique_ptr<CPSDOM> object(CPSClassRegistry::CreateObjectByClassName(name));
                if (!object)
                    ++missing;
            }
        });
    }
    start.count_down();
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(missing.load(), 0);
}

// Written by hand, as a host would have stored it: it names classes that
// nothing in this process has used before it is read.
const std::string kStoredManager =
    "<CRavloBEProfilesManager m_nSchemaVersion=\"3\">"
    "<m_vProfiles m_lChoice=\"1\" m_vsItemsName=\"v0000CRavloBEThreeProfilesSet;A_Zv0001CRavloBEProfile;A_Z\">"
    "<v0000CRavloBEThreeProfilesSet sName=\"Stored set\" dwUserChoice=\"2\">"
    "<m_ProfilHigh sName=\"Stored high\">"
    "<m_CmFile><m_CmVideo>"
    "<vEncoders m_lChoice=\"0\" m_vsItemsName=\"v0000ZRV5x2PropertyAVCProfile;A_Z\">"
    "<v0000ZRV5x2PropertyAVCProfile><iBitrate value=\"1500\"/></v0000ZRV5x2PropertyAVCProfile>"
    "</vEncoders></m_CmVideo><m_CmAudio>"
    "<vEncoders m_lChoice=\"0\" m_vsItemsName=\"v0000CRavloBECmAudioSettingsAACEncoder;A_Z\">"
    "<v0000CRavloBECmAudioSettingsAACEncoder>"
    "<vSampletrate vlValues=\"48000;\" lUserChoice=\"0\" lDeafultValue=\"0\"/>"
    "</v0000CRavloBECmAudioSettingsAACEncoder></vEncoders></m_CmAudio></m_CmFile>"
    "<m_CmDevice><vDeviceScreenSizes m_lChoice=\"0\" m_vsItemsName=\"v0000CRavloBECmDeviceScreenSize;A_Z\">"
    "<v0000CRavloBECmDeviceScreenSize dwWidth=\"480\" dwHeight=\"272\"/></vDeviceScreenSizes></m_CmDevice>"
    "</m_ProfilHigh></v0000CRavloBEThreeProfilesSet>"
    "<v0001CRavloBEProfile sName=\"Stored profile\" m_dwUniqueID=\"42\"/>"
    "</m_vProfiles></CRavloBEProfilesManager>";

// A job whose format settings and stream settings are container contents.
const std::string kStoredJob =
    "<CRavloBEJobEntry m_sFileName=\"out.mp4\">"
    "<m_FormatSettings AATypeName=\"CRavloBECmFileFormatSettings\">"
    "<CRavloBECmFileFormatSettings><sFileExt value=\"mp4\"/></CRavloBECmFileFormatSettings></m_FormatSettings>"
    "<m_vAudioStreams m_lChoice=\"-1\" m_vsItemsName=\"v0000CRavloBEDestStream;A_Z\">"
    "<v0000CRavloBEDestStream lStreamID=\"1\"><ocStreamSettings AATypeName=\"CRavloBECmAudioSettings\">"
    "<CRavloBECmAudioSettings>"
    "<vEncoders m_lChoice=\"0\" m_vsItemsName=\"v0000CRavloBECmAudioSettingsOGGEncoder;A_Z\">"
    "<v0000CRavloBECmAudioSettingsOGGEncoder/></vEncoders></CRavloBECmAudioSettings>"
    "</ocStreamSettings></v0000CRavloBEDestStream></m_vAudioStreams></CRavloBEJobEntry>";

// Loads the stored job and follows both container objects, the format settings and the settings of
// the audio stream, down to the concrete classes named in the text. A failed ASSERT leaves only
// this function, so the calling test carries on with its next statement.
void ExpectStoredJobLoads()
{
    CPSDOM* loaded = nullptr;
    ASSERT_EQ(LoadFromXmlString(&loaded, kStoredJob, CRavloBEJobEntry::kClassName), S_OK);
    std::unique_ptr<CPSDOM> owner(loaded);
    // The static cast rests on the load having returned S_OK for this root class; a document with
    // a different known root is refused, as UnknownOrWrongRootClassIsRefused checks.
    auto* job = static_cast<CRavloBEJobEntry*>(loaded);
    auto* format = dynamic_cast<CRavloBECmFileFormatSettings*>(job->GetFormatSettings());
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->sFileExt.GetValue(), "mp4");
    ASSERT_EQ(job->GetAudioStreamCount(), 1u);
    auto* audio = dynamic_cast<CRavloBECmAudioSettings*>(job->GetAudioStream(0)->ocStreamSettings.GetObject());
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(dynamic_cast<CRavloBECmAudioSettingsOGGEncoder*>(audio->GetItem(0)), nullptr);
}

// Walks the stored manager from the list through the set and its high profile to the codecs and
// the screen size, then to the plain profile. Each dynamic_cast shows that the element became an
// object of its real class and not merely some item in a list.
void ExpectStoredManagerLoads()
{
    CPSDOM* loaded = nullptr;
    ASSERT_EQ(LoadFromXmlString(&loaded, kStoredManager, CRavloBEProfilesManager::kClassName), S_OK);
    std::unique_ptr<CPSDOM> owner(loaded);
    auto* manager = static_cast<CRavloBEProfilesManager*>(loaded);
    ASSERT_EQ(manager->GetCount(), 2u);
    EXPECT_EQ(manager->m_vProfiles.GetChoice(), 1);

    auto* set = dynamic_cast<CRavloBEThreeProfilesSet*>(manager->m_vProfiles.GetItem(0));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->sName, "Stored set");
    // The stored set has dwUserChoice 2, and item 2 of a set must be the high member itself, so
    // the addresses are compared and not the contents.
    EXPECT_EQ(set->GetItem(static_cast<ULONG>(set->GetChoice())), &set->m_ProfilHigh);
    CRavloBEProfile& high = set->m_ProfilHigh;
    EXPECT_EQ(high.sName, "Stored high");
    CPSDOM* video = high.m_CmFile.m_CmVideo.GetItem(0);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetClassName(), "ZRV5x2PropertyAVCProfile");
    auto* aac = dynamic_cast<CRavloBECmAudioSettingsAACEncoder*>(high.m_CmFile.m_CmAudio.GetItem(0));
    ASSERT_NE(aac, nullptr);
    // The stored list holds the single value 48000 with user choice 0, so the selected entry is
    // 48000.
    EXPECT_EQ(aac->vSampletrate.GetValue(nullptr), 48000);
    auto* size = dynamic_cast<CRavloBECmDeviceScreenSize*>(high.m_CmDevice.vDeviceScreenSizes.GetItem(0));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->dwWidth, 480u);

    auto* profile = dynamic_cast<CRavloBEProfile*>(manager->m_vProfiles.GetItem(1));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->m_dwUniqueID, 42u);
}

// ctest runs every case in a process of its own, so each case starts from an
// empty class registry.
TEST(StoredDocument, LoadsAfterTheRegistrationAlone)
{
    RegisterPersistableClasses();
    ExpectStoredManagerLoads();
    ExpectStoredJobLoads();
}

TEST(StoredDocument, LoadsWhicheverClassWasUsedBeforeTheRegistration)
{
    {
        // Uses one class in three ways, by constructing it, asking for its property map and saving
        // it, before anything is registered. That early use must not keep the later registration
        // from adding the remaining classes. The inner block destroys the profile before the
        // registration runs.
        CRavloBEProfile first;
        CRavloBEProfile::GetStaticPropertyMap();
        SaveToXmlString(&first);
    }
    RegisterPersistableClasses();
    ExpectStoredManagerLoads();
    ExpectStoredJobLoads();
}

// One catalogue list to build: type and kind go to the manager's constructor, and what becomes the
// test name, so it must be unique and a valid gtest name.
struct ListCase {
    const char* what;
    LONG type;
    LONG kind;
};

class CatalogueDocument : public ::testing::TestWithParam<ListCase> {};

// Saved text is the measure of equality here: the list and then each item is saved, and both the
// object loaded from that text and a copy made by constructor must save to the identical string. A
// property lost on loading or copying shows up as a difference, provided that saving writes it.
TEST_P(CatalogueDocument, ListAndEveryItemSurviveSavingLoadingAndCopying)
{
    CRavloBEProfilesManager manager(GetParam().type, GetParam().kind, nullptr);
    // An empty list would pass the item loop without checking anything.
    ASSERT_GT(manager.GetCount(), 0u);
    const std::string text = SaveToXmlString(&manager);
    ASSERT_FALSE(text.empty());

    std::unique_ptr<CPSDOM> loaded(CreateFromXmlString(text));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(SaveToXmlString(loaded.get()), text);
    CRavloBEProfilesManager copy(manager);
    EXPECT_EQ(SaveToXmlString(&copy), text);

    for (ULONG i = 0; i < manager.GetCount(); ++i) {
        CPSDOM* item = manager.m_vProfiles.GetItem(i);
        const std::string itemText = SaveToXmlString(item);
        std::unique_ptr<CPSDOM> itemLoaded(CreateFromXmlString(itemText));
        ASSERT_NE(itemLoaded, nullptr) << "item " << i;
        EXPECT_EQ(SaveToXmlString(itemLoaded.get()), itemText) << "item " << i;
        std::unique_ptr<CPSDOM> itemCopy;
        // There is no copying through the base class here, so the exact class name picks the
        // constructor. Anything that isn't a plain profile is copied as a set of three, which
        // means a list with a third kind of item needs a branch of its own.
        if (item->GetClassName() == CRavloBEProfile::kClassName)
            itemCopy = std::make_unique<CRavloBEProfile>(item);
        else
            itemCopy = std::make_unique<CRavloBEThreeProfilesSet>(item);
        EXPECT_EQ(SaveToXmlString(itemCopy.get()), itemText) << "item " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, CatalogueDocument,
                         ::testing::Values(ListCase{"Avi", 1, 2}, ListCase{"Devices", 1, 3},
                                           ListCase{"ThreeGpp", 2, 1}, ListCase{"Mpeg1", 16, 1},
                                           ListCase{"Mpeg2", 32, 1}),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.what; });

// The search resumes behind the inserted text, so the replacement may contain the searched text:
// turning CRavloBEProfile into CRavloBEProfileOfNoOne changes each place once and ends. The
// searched text must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A missing pattern is recorded as a failure, because the text would come back unchanged and the
// test would go on to examine an undamaged document. Changes to the saved form, such as the order
// of attributes, can therefore make these patterns fail.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Gives each test a fresh manager for list type 2, kind 1, along with its saved text and that of
// one item. Tests damage copies of the texts, so the manager stays available as the intact
// reference.
class DamagedDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<CRavloBEProfilesManager>(2, 1, nullptr);
        m_managerText = SaveToXmlString(m_manager.get());
        // Item 1 has to be a plain profile, since the tests load this text with CRavloBEProfile as
        // the expected root.
        m_profileText = SaveToXmlString(m_manager->m_vProfiles.GetItem(1));
    }

    std::unique_ptr<CRavloBEProfilesManager> m_manager;
    std::string m_managerText;
    std::string m_profileText;
};

TEST_F(DamagedDocument, CutAnywhereFailsCleanly)
{
    // The text members are references to the fixture's strings, so the long documents aren't
    // copied into the table.
    const struct {
        const std::string& text;
        const char* className;
        size_t stride;
    } documents[] = {{m_profileText, CRavloBEProfile::kClassName, 97},
                     {m_managerText, CRavloBEProfilesManager::kClassName, 1999}};
    for (const auto& document : documents) {
        // Lengths 0 to 64 are tried one by one, where the root tag begins, and longer cuts move by
        // the stride: for the profile 64, 161, 258 and so on. The bound leaves out the full
        // length, which would be a whole document.
        for (size_t length = 0; length < document.text.size();
             length += length < 64 ? 1 : document.stride) {
            CPSDOM* loaded = nullptr;
            EXPECT_EQ(LoadFromXmlString(&loaded, document.text.substr(0, length), document.className), E_FAIL)
                << "cut at " << length;
            EXPECT_EQ(loaded, nullptr);
        }
    }
}

TEST_F(DamagedDocument, AFailedLoadLeavesTheManagerAsItWas)
{
    const std::string before = SaveToXmlString(m_manager.get());
    // Four ways to fail: a document cut in half, text that isn't XML, no text, and a well-formed
    // document whose root is of another class.
    for (const std::string& damaged : {m_managerText.substr(0, m_managerText.size() / 2), std::string("not xml"),
                                       std::string(), m_profileText}) {
        CPSDOM* loaded = nullptr;
        const HRESULT hr = LoadFromXmlString(&loaded, damaged, CRavloBEProfilesManager::kClassName);
        // The exact code is left open because the cases differ: a wrong root gives E_INVALIDARG,
        // whereas a cut document gives E_FAIL.
        EXPECT_TRUE(FAILED(hr));
        ASSERT_EQ(loaded, nullptr);
        EXPECT_EQ(SaveToXmlString(m_manager.get()), before);
    }
}

TEST_F(DamagedDocument, UnknownOrWrongRootClassIsRefused)
{
    CPSDOM* loaded = nullptr;
    // Opening and closing tags are renamed alike, so the document stays well formed and only its
    // class is unknown.
    const std::string renamed = ReplaceAll(m_profileText, "CRavloBEProfile", "CRavloBEProfileOfNoOne");
    EXPECT_EQ(LoadFromXmlString(&loaded, renamed, CRavloBEProfile::kClassName), E_FAIL);
    EXPECT_EQ(CreateFromXmlString(renamed), nullptr);
    // A root of a known class other than the requested one has its own code, distinct from the
    // E_FAIL for a class nobody registered.
    EXPECT_EQ(LoadFromXmlString(&loaded, m_profileText, CRavloBEProfilesManager::kClassName), E_INVALIDARG);
    EXPECT_EQ(loaded, nullptr);
}

// One kind of damage: change is applied to the intact profile text, and check examines the profile
// loaded from the result. The name in what becomes the test name.
struct Mutation {
    const char* what;
    // The changed profile document.
    std::function<std::string(const std::string&)> change;
    std::function<void(CRavloBEProfile&)> check;
};

// Takes only the parameter interface as its second base, because DamagedDocument already derives
// from ::testing::Test and TestWithParam would bring in a second one.
class DamagedProfile : public DamagedDocument, public ::testing::WithParamInterface<Mutation> {};

TEST_P(DamagedProfile, LoadsWithTheDefaultInPlaceOfTheDamage)
{
    CPSDOM* loaded = nullptr;
    // Damage to a single value or list entry must not fail the load; the result is still S_OK, and
    // the check looks at what took the damaged part's place.
    ASSERT_EQ(LoadFromXmlString(&loaded, GetParam().change(m_profileText), CRavloBEProfile::kClassName), S_OK);
    std::unique_ptr<CPSDOM> owner(loaded);
    auto& profile = static_cast<CRavloBEProfile&>(*loaded);
    GetParam().check(profile);
    // Whatever was read saves and reads back to itself.
    const std::string text = SaveToXmlString(&profile);
    std::unique_ptr<CPSDOM> again(CreateFromXmlString(text));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SaveToXmlString(again.get()), text);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, DamagedProfile,
    ::testing::Values(
        Mutation{"UnknownVideoCodecIsSkipped",
                 [](const std::string& text) {
                     // The new name is unknown to the registry, so the entry is dropped and the
                     // codec list ends up empty.
                     return ReplaceAll(text, "CRavloBECmVideoSettingZRV5", "CRavloBECmVideoSettingZRV9");
                 },
                 [](CRavloBEProfile& profile) {
                     CRavloBECmVideoSettings& video = profile.m_CmFile.m_CmVideo;
                     EXPECT_EQ(video.GetCount(), 0u);
                     EXPECT_EQ(video.GetItem(static_cast<ULONG>(video.GetChoice())), nullptr);
                 }},
        Mutation{"ListChoicePastTheEnd",
                 [](const std::string& text) {
                     return ReplaceFirst(text, "dwUserChoice=\"0\" hrChangeable", "dwUserChoice=\"7\" hrChangeable");
                 },
                 [](CRavloBEProfile& profile) {
                     // The profile keeps the 7 as it was read; the lookup is what turns it away,
                     // by giving null. The codec list further down behaves differently and resets
                     // a bad choice to -1.
                     EXPECT_EQ(profile.GetChoice(), 7);
                     EXPECT_EQ(profile.GetItem(7), nullptr);
                 }},
        Mutation{"ContainerChoicePastTheEndFallsBackToTheDefault",
                 [](const std::string& text) {
                     // The name id in the pattern ties the change to the container property, as
                     // dwUserChoice alone also occurs in other elements.
                     return ReplaceFirst(text, "dwNameSID=\"25804\" dwUserChoice=\"5\"",
                                         "dwNameSID=\"25804\" dwUserChoice=\"99\"");
                 },
                 [](CRavloBEProfile& profile) {
                     HRESULT outcome = E_FAIL;
                     // A choice of 99 has no entry, so the call returns 0 and reports S_FALSE,
                     // which tells this fallback from a real selection reported with S_OK.
                     EXPECT_EQ(profile.m_CmFile.eContainerFormat.GetSelectedValue(&outcome), 0);
                     EXPECT_EQ(outcome, S_FALSE);
                 }},
        Mutation{"CodecChoicePastTheEndChoosesNone",
                 [](const std::string& text) {
                     // The pattern runs on into the first item's class name so that it matches the
                     // video list and not the audio list, whose element is also called vEncoders.
                     return ReplaceFirst(text, "<vEncoders m_lChoice=\"0\" m_vsItemsName=\"v0000CRavloBECmVideo",
                                         "<vEncoders m_lChoice=\"12\" m_vsItemsName=\"v0000CRavloBECmVideo");
                 },
                 [](CRavloBEProfile& profile) { EXPECT_EQ(profile.m_CmFile.m_CmVideo.GetChoice(), -1); }},
        Mutation{"NumberBeyondItsTypeSaturates",
                 [](const std::string& text) {
                     // Twenty nines exceed even 64 bits, and the value must stop at 2147483647,
                     // the largest 32-bit signed number, without wrapping round. The first match
                     // has to be the root's attribute, as the check reads the profile's own
                     // version.
                     return ReplaceFirst(text, "m_nSchemaVersion=\"3\"", "m_nSchemaVersion=\"99999999999999999999\"");
                 },
                 [](CRavloBEProfile& profile) { EXPECT_EQ(profile.m_nSchemaVersion, 2147483647); }},
        Mutation{"MissingCodecListKeepsTheConstructedSettings",
                 [](const std::string& text) {
                     const size_t begin = text.find("<m_CmVideo ");
                     const size_t end = text.find("</m_CmVideo>");
                     std::string shorter = text;
                     // The 12 is the length of the closing tag, so the element goes as a whole and
                     // the rest stays well formed. The settings then remain as constructed, with
                     // no codecs in the list.
                     shorter.erase(begin, end + 12 - begin);
                     return shorter;
                 },
                 [](CRavloBEProfile& profile) { EXPECT_EQ(profile.m_CmFile.m_CmVideo.GetCount(), 0u); }}),
    [](const ::testing::TestParamInfo<Mutation>& info) { return info.param.what; });

TEST_F(DamagedDocument, ManagerSkipsAnItemOfAnUnknownClass)
{
    CPSDOM* loaded = nullptr;
    // The v0001 prefix limits the renaming to the item at index 1, in the list of item names as
    // well as in its tags.
    const std::string renamed = ReplaceAll(m_managerText, "v0001CRavloBEProfile", "v0001CRavloBEProfileOfNoOne");
    ASSERT_EQ(LoadFromXmlString(&loaded, renamed, CRavloBEProfilesManager::kClassName), S_OK);
    std::unique_ptr<CPSDOM> owner(loaded);
    auto& manager = static_cast<CRavloBEProfilesManager&>(*loaded);
    EXPECT_EQ(manager.GetCount(), 2u);
    // With the unknown item gone the later ones move up: the original item 2 is now item 1, and it
    // must be unharmed by the skipped neighbour.
    EXPECT_EQ(SaveToXmlString(manager.m_vProfiles.GetItem(1)), SaveToXmlString(m_manager->m_vProfiles.GetItem(2)));
}

} // namespace
