// The destination-format and encoder enumerators of the batch encoder: each
// table row byte for byte against the record layout, the active rows by
// group, the built-in profile lists of every active format, the encoder
// record with its UTF-16 description, and the interfaces' identities.

#include "BatchEncoderTestSupport.h"

#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/CRavloZRV5EncoderProfiles.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfile.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfilesManager.h"
#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"
#include "Ravlo2/Settings/RegisterPersistableClasses.h"

#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Win32/CodePageText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <vector>

namespace {

using batchtest::ComScope;

// EXPECT is used because ASSERT needs a function that returns void. A malformed text therefore
// marks the test as failed but still returns a GUID, and the caller carries on with it.
GUID GuidOf(const char16_t* text)
{
    GUID guid = GUID_NULL;
    EXPECT_EQ(S_OK, CLSIDFromString(text, &guid));
    return guid;
}

// The 108 bytes a row must copy out, laid down field by field at its offsets.
std::vector<BYTE> ExpectedFormatBytes(const char16_t* guid, DWORD type, DWORD group, const char* name)
{
    // The zero fill is part of the expectation. For "AVI" the letters take bytes 24 to 26, and
    // bytes 27 to 107 must all be zero, which covers the terminator and the rest of the name
    // field.
    std::vector<BYTE> bytes(108, 0);
    const GUID format = GuidOf(guid);
    std::memcpy(&bytes[0], &format, 16);
    std::memcpy(&bytes[16], &type, 4);
    std::memcpy(&bytes[20], &group, 4);
    std::memcpy(&bytes[24], name, std::strlen(name));
    return bytes;
}

// Group and index together are the address that GetFormat takes. The index starts at 0 within each
// group and counts active rows only, so it is not a position in the whole table.
struct ActiveFormat {
    LONG group;
    LONG index;
    const char16_t* guid;
    DWORD type;
    const char* name;
};

// Indexes run without a gap inside a group: 0 to 2 in group 0, only 0 in group 1, 0 and 1 in group
// 2. Adding or removing a row also changes the counts and the past-the-end indexes in
// CountsAndIndexesOnlyTheActiveFormatsOfAGroup.
const ActiveFormat kActiveFormats[] = {
    {2, 0, u"{0901F898-40C1-4E60-B2EB-A4BA055FF35A}", 0x1, "AVI"},
    {1, 0, u"{3BBA659D-13CE-44F5-8D42-102ED67AB0F6}", 0x2, "3gpp"},
    {2, 1, u"{C8965492-C0EE-4C92-B69E-8B804B4FFF2C}", 0x4, "Mpeg4"},
    {0, 0, u"{DEE2DEEF-5009-449E-864E-1DD442BD138A}", 0x40, "Sony PSP"},
    {0, 1, u"{000565B7-AAD6-49FF-BBC5-67C96524B081}", 0x8, "Windows Media Video"},
    {0, 2, u"{95B11F74-2BD2-4855-A487-4842CCB1B9B9}", 0x100, "Windows Media Video ASF"},
};

// The rows of the table that are not offered.
const char16_t* const kInactiveFormats[] = {
    u"{B101BBA4-6578-4C02-AC14-84582ADCA2B5}",
    u"{5994B427-D5F1-46D0-A077-29C4356FC7B2}",
    u"{5FAEA0B1-27B8-4001-884A-982F56E7CD1B}",
    u"{00000000-0000-0000-0000-000000000000}",
};

class BatchEncoderEnumerators : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The constructor can only report through its out parameter, so its result is checked here
        // first. A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies may
        // use the three pointers unchecked.
        ASSERT_EQ(S_OK, created);
        ASSERT_EQ(S_OK, engine.NonDelegatingQueryInterface(IID_IBEDestFormatsEnumerator,
                                                           formats.ReleaseAndGetVoidAddressOf()));
        ASSERT_EQ(S_OK, engine.NonDelegatingQueryInterface(IID_IBEVideoEncodersEnumerator,
                                                           video.ReleaseAndGetVoidAddressOf()));
        ASSERT_EQ(S_OK, engine.NonDelegatingQueryInterface(IID_IBEAudioEncodersEnumerator,
                                                           audio.ReleaseAndGetVoidAddressOf()));
    }

    // Member order matters. Members are destroyed in reverse, so the three interface pointers
    // release their references while the engine still exists, and the COM scope ends last.
    ComScope com;
    // Must stay above the engine. The engine's constructor gets this address, and if the member
    // came later its own initialiser would run afterwards and put E_FAIL over the reported result.
    HRESULT created = E_FAIL;
    CRavloBatchEncoder engine{&created};
    ComPtr<IBEDestFormatsEnumerator> formats;
    ComPtr<IBEVideoEncodersEnumerator> video;
    ComPtr<IBEAudioEncodersEnumerator> audio;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DestFormatRow : public BatchEncoderEnumerators, public ::testing::WithParamInterface<ActiveFormat> {};

TEST_P(DestFormatRow, RowIsCopiedOutByteForByte)
{
    const ActiveFormat& row = GetParam();
    BEDestFormatInfo format;
    // The filler makes every byte that GetFormat leaves unwritten visible, since a leftover 0xCD
    // differs from the expected value, also in the zeros behind the name.
    std::memset(&format, 0xCD, sizeof(format));
    // The index comes before the group here, the reverse of the order of the fields in
    // ActiveFormat.
    ASSERT_EQ(S_OK, formats->GetFormat(row.index, row.group, &format));
    const std::vector<BYTE> expected = ExpectedFormatBytes(row.guid, row.type, static_cast<DWORD>(row.group), row.name);
    // The comparison spans sizeof(format), so it relies on the record being exactly the 108 bytes
    // that ExpectedFormatBytes lays out.
    EXPECT_EQ(0, std::memcmp(expected.data(), &format, sizeof(format))) << row.name;
    EXPECT_EQ(S_OK, engine.IsFormatActive(&format.guidFormat));
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and each name must
// be unique. "Sony PSP" in group 0 becomes "g0_Sony_PSP".
std::string RowName(const ::testing::TestParamInfo<ActiveFormat>& info)
{
    std::string name;
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return "g" + std::to_string(info.param.group) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(Table, DestFormatRow, ::testing::ValuesIn(kActiveFormats), RowName);

TEST_F(BatchEncoderEnumerators, CountsAndIndexesOnlyTheActiveFormatsOfAGroup)
{
    LONG count = -1;
    // Group 3 has no rows, yet counting it succeeds with 0. Asking for a format in it fails
    // further down.
    const LONG expected[] = {3, 1, 2, 0};
    for (LONG group = 0; group < 4; ++group) {
        ASSERT_EQ(S_OK, formats->GetFormatCount(&count, group));
        EXPECT_EQ(expected[group], count) << group;
    }
    EXPECT_EQ(E_POINTER, formats->GetFormatCount(nullptr, 0));

    BEDestFormatInfo format = {};
    EXPECT_EQ(E_POINTER, formats->GetFormat(0, 0, nullptr));
    // Six formats are active: the table's sixteen rows do not count.
    EXPECT_EQ(E_INVALIDARG, formats->GetFormat(6, 0, &format));
    // Index 3 would fit the whole list of six but not group 0, which ends at 2, so the limit is
    // that of the group. The next lines do the same for group 1 and the empty group 3, then try a
    // negative index.
    EXPECT_EQ(E_INVALIDARG, formats->GetFormat(3, 0, &format));
    EXPECT_EQ(E_INVALIDARG, formats->GetFormat(1, 1, &format));
    EXPECT_EQ(E_INVALIDARG, formats->GetFormat(0, 3, &format));
    EXPECT_EQ(E_INVALIDARG, formats->GetFormat(-1, 2, &format));
}

TEST_F(BatchEncoderEnumerators, InactiveRowsAndTheNullGuidAreNotActive)
{
    for (const char16_t* text : kInactiveFormats) {
        const GUID format = GuidOf(text);
        // S_FALSE is a success code, so SUCCEEDED would accept it as readily as S_OK. Callers have
        // to compare with S_OK to learn whether a format is offered.
        EXPECT_EQ(S_FALSE, engine.IsFormatActive(&format)) << Utf16ToUtf8(text);
    }
    EXPECT_EQ(E_POINTER, engine.IsFormatActive(nullptr));
}

TEST_F(BatchEncoderEnumerators, ClearEmptiesTheListUntilRefresh)
{
    // This reserved method accepts its argument and succeeds, unlike Reserved2 and Reserved3,
    // which answer E_NOTIMPL.
    EXPECT_EQ(S_OK, formats->Reserved(7));
    EXPECT_EQ(S_OK, formats->Clear());
    LONG count = -1;
    for (LONG group = 0; group < 3; ++group) {
        ASSERT_EQ(S_OK, formats->GetFormatCount(&count, group));
        EXPECT_EQ(0, count);
    }
    BEDestFormatInfo format = {};
    // Index 0 of group 2 is AVI, a valid request before Clear. The failure therefore comes from
    // the emptied list and not from a bad address.
    EXPECT_EQ(E_INVALIDARG, formats->GetFormat(0, 2, &format));
    std::string xml = "stale";
    EXPECT_EQ(E_INVALIDARG, formats->GetProfilesXml(0, 2, &xml));
    const GUID avi = GuidOf(u"{0901F898-40C1-4E60-B2EB-A4BA055FF35A}");
    // IsFormatActive on the engine follows the list that was cleared through the enumerator
    // interface, so the two share one state. Refresh fills it again for both.
    EXPECT_EQ(S_FALSE, engine.IsFormatActive(&avi));

    EXPECT_EQ(S_OK, engine.Refresh());
    ASSERT_EQ(S_OK, formats->GetFormatCount(&count, 0));
    EXPECT_EQ(3, count);
    EXPECT_EQ(S_OK, engine.IsFormatActive(&avi));
}

TEST_F(BatchEncoderEnumerators, ReservedMethodsAreNotImplemented)
{
    EXPECT_EQ(E_NOTIMPL, formats->Reserved2(0, 0));
    EXPECT_EQ(E_NOTIMPL, formats->Reserved3(1, 2));
}

// What each active format lists as its built-in profiles.
struct ProfileListCase {
    // Group and index address the same active formats as kActiveFormats. The item count is
    // compared only when the expected result is a success.
    LONG group;
    LONG index;
    const char* name;
    LONG type;
    HRESULT result;
    ULONG items;
};

// The names go straight into the test names without the clean-up RowName does, so they must hold
// only letters, digits and underscores.
const ProfileListCase kProfileLists[] = {
    {2, 0, "AVI", 0x1, S_OK, 36},  // five three-profile sets and 31 default profiles
    {1, 0, "3gpp", 0x2, S_OK, 3},
    {2, 1, "Mpeg4", 0x4, E_NOTIMPL, 0},
    {0, 0, "PSP", 0x40, E_INVALIDARG, 0},
    {0, 1, "WMV", 0x8, E_INVALIDARG, 0},
    {0, 2, "ASF", 0x100, E_INVALIDARG, 0},
};

// Class name and identifier of every item, to compare two lists by.
std::vector<std::string> ItemsOf(CRavloBEProfilesManager& profiles)
{
    std::vector<std::string> items;
    for (ULONG i = 0; i < profiles.m_vProfiles.GetCount(); ++i) {
        CPSDOM* item = profiles.m_vProfiles.GetItem(i);
        std::string text = item->GetClassName();
        // Items that are not a CRavloBEProfile have no identifier to add and are represented by
        // their class name alone. The list keeps its order, so two lists match only if their items
        // come in the same sequence.
        if (auto* profile = dynamic_cast<CRavloBEProfile*>(item))
            text += " " + std::to_string(profile->m_dwUniqueID);
        items.push_back(text);
    }
    return items;
}

class DestFormatProfiles : public BatchEncoderEnumerators, public ::testing::WithParamInterface<ProfileListCase> {};

TEST_P(DestFormatProfiles, FormatListsTheCatalogueOfItsTypeAndGroup)
{
    const ProfileListCase& list = GetParam();
    // Starts non-empty so that the failure branch can tell that GetProfilesXml clears the output
    // even when it refuses.
    std::string xml = "stale";
    ASSERT_EQ(list.result, formats->GetProfilesXml(list.index, list.group, &xml));
    CRavloBEProfilesManager copied;
    ASSERT_EQ(list.result, formats->GetProfiles(list.index, list.group, &copied));
    // A refused list has no catalogue to compare with, so the case ends here once both outputs are
    // known to be empty.
    if (FAILED(list.result)) {
        EXPECT_EQ("", xml);
        EXPECT_EQ(0u, copied.GetCount());
        return;
    }
    HRESULT built = E_FAIL;
    // Builds the reference directly from type and group, without the enumerator. The XML must
    // equal its saved text, and the loaded and the copied list must hold the same items.
    CRavloBEProfilesManager catalogue(list.type, list.group, &built);
    ASSERT_EQ(S_OK, built);
    EXPECT_EQ(SaveToXmlString(&catalogue), xml);

    CPSDOM* loaded = nullptr;
    ASSERT_EQ(S_OK, LoadFromXmlString(&loaded, xml, CRavloBEProfilesManager::kClassName));
    // Takes ownership before the cast is checked, so the loaded object is freed even if the
    // assertion below ends the test early.
    std::unique_ptr<CPSDOM> owner(loaded);
    auto* fromXml = dynamic_cast<CRavloBEProfilesManager*>(loaded);
    ASSERT_NE(nullptr, fromXml);
    EXPECT_EQ(list.items, fromXml->GetCount());
    EXPECT_EQ(list.items, copied.GetCount());
    EXPECT_EQ(ItemsOf(catalogue), ItemsOf(*fromXml));
    EXPECT_EQ(ItemsOf(catalogue), ItemsOf(copied));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, DestFormatProfiles, ::testing::ValuesIn(kProfileLists),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchEncoderEnumerators, ProfileRequestsRefuseMissingOutputs)
{
    // The address is the valid one of AVI, so the null output is the only possible reason for the
    // refusal.
    EXPECT_EQ(E_POINTER, formats->GetProfilesXml(0, 2, nullptr));
    EXPECT_EQ(E_POINTER, formats->GetProfiles(0, 2, nullptr));
    CRavloBEProfilesManager profiles;
    EXPECT_EQ(E_INVALIDARG, formats->GetProfiles(6, 0, &profiles));
}

TEST_F(BatchEncoderEnumerators, VideoEncoderIsTheZrv5EncoderWithABlankUtf16Description)
{
    LONG count = 0;
    ASSERT_EQ(S_OK, video->GetEncoderCount(0, &count));
    EXPECT_EQ(1, count);
    EXPECT_EQ(E_POINTER, video->GetEncoderCount(0, nullptr));

    BEEncoderInfo encoder;
    std::memset(&encoder, 0xCD, sizeof(encoder));
    ASSERT_EQ(S_OK, video->GetEncoder(0, 0, &encoder));
    const CRavloBECmVideoSettingZRV5 settings;
    // Expected layout of the 360 bytes: GUID at 0, name at 16, description at 96, name identifier
    // at 352 and category at 356. Everything between the written values must be zero.
    std::vector<BYTE> expected(360, 0);
    std::memcpy(&expected[0], &settings.guidEncoder, 16);
    std::memcpy(&expected[16], "ZRV5 Encoder", 12);
    expected[96] = 0x20; // u" " in UTF-16LE, then the terminator
    const DWORD nameSID = 25932;
    const DWORD category = 4;
    std::memcpy(&expected[352], &nameSID, 4);
    std::memcpy(&expected[356], &category, 4);
    EXPECT_EQ(0, std::memcmp(expected.data(), &encoder, sizeof(encoder)));
    // Reads the description as a terminated string, as a caller would, in addition to the raw byte
    // comparison.
    EXPECT_EQ(std::u16string(u" "), std::u16string(encoder.wszDescription));
    EXPECT_EQ(settings.dwNameSID, encoder.dwNameSID);

    BEEncoderInfo untouched;
    std::memset(&untouched, 0x5A, sizeof(untouched));
    // A refused request leaves the caller's record as it was; the first byte still holds the
    // filler. This differs from GetProfilesXml, which empties its output on failure.
    EXPECT_EQ(E_INVALIDARG, video->GetEncoder(0, 1, &untouched));
    EXPECT_EQ(0x5A, reinterpret_cast<const BYTE*>(&untouched)[0]);
    EXPECT_EQ(E_POINTER, video->GetEncoder(0, 0, nullptr));
}

TEST_F(BatchEncoderEnumerators, EncoderParameterRecordsComeAsXmlWithSFalse)
{
    std::string xml = "stale";
    // S_FALSE here still comes with a complete document, so a caller must not take it for an empty
    // answer.
    EXPECT_EQ(S_FALSE, video->GetEncoderProfilesXml(0, 0, &xml));
    RegisterPersistableClasses();
    CPSDOM* loaded = nullptr;
    ASSERT_EQ(S_OK, LoadFromXmlString(&loaded, xml, CRavloZRV5EncoderProfiles::kClassName));
    std::unique_ptr<CPSDOM> owner(loaded);
    CRavloZRV5EncoderProfiles fresh;
    // The text equals that of a newly constructed object, so the records returned are the defaults
    // of the class.
    EXPECT_EQ(SaveToXmlString(&fresh), xml);
}

TEST_F(BatchEncoderEnumerators, AudioEncodersAreNotImplemented)
{
    LONG count = 0;
    BEEncoderInfo encoder = {};
    std::string xml;
    // The null check comes before the E_NOTIMPL answer, so a missing output gives E_POINTER even
    // though nothing is implemented behind it.
    EXPECT_EQ(E_POINTER, audio->GetAudioEncoderCount(0, nullptr));
    EXPECT_EQ(E_NOTIMPL, audio->GetAudioEncoderCount(0, &count));
    EXPECT_EQ(E_POINTER, audio->GetAudioEncoder(0, 0, nullptr));
    EXPECT_EQ(E_NOTIMPL, audio->GetAudioEncoder(0, 0, &encoder));
    EXPECT_EQ(E_NOTIMPL, audio->GetAudioEncoderProfilesXml(0, 0, &xml));
}

TEST_F(BatchEncoderEnumerators, InterfacesAnswerThroughTheEnginesUnknown)
{
    ComPtr<IUnknown> fromFormats;
    ComPtr<IUnknown> fromAudio;
    ASSERT_EQ(S_OK, formats->QueryInterface(IID_IUnknown, fromFormats.ReleaseAndGetVoidAddressOf()));
    ASSERT_EQ(S_OK, audio->QueryInterface(IID_IUnknown, fromAudio.ReleaseAndGetVoidAddressOf()));
    // COM identity: asking any interface of an object for IUnknown must give the same pointer, and
    // here that is the engine's owner.
    EXPECT_EQ(engine.GetOwner(), fromFormats.Get());
    EXPECT_EQ(engine.GetOwner(), fromAudio.Get());

    ComPtr<IBEVideoEncodersEnumerator> again;
    ASSERT_EQ(S_OK, formats->QueryInterface(IID_IBEVideoEncodersEnumerator, again.ReleaseAndGetVoidAddressOf()));
    EXPECT_EQ(video.Get(), again.Get());
    // Six references are held here, each counted on the one object.
    EXPECT_EQ(7u, video->AddRef());
    EXPECT_EQ(6u, formats->Release());

    // Starts non-null to show that a failed query writes null to the output.
    void* none = &none;
    EXPECT_EQ(E_NOINTERFACE, engine.NonDelegatingQueryInterface(IID_IPersist, &none));
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(E_POINTER, engine.NonDelegatingQueryInterface(IID_IBEDestFormatsEnumerator, nullptr));
}

}  // namespace
