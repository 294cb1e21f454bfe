// Every built-in profile against its row of the catalogue table.

#include "ProfileCatalogueLookup.h"

#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"

#include "Platform/Win32/StringTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

// Runs one gtest case per catalogue row: it fetches the built profile the row points at and
// compares its identity, names, file format, video codec and audio codec with the row's columns.
// An optional column left unset skips its comparison, so a row states only what it vouches for.
// Two further tests guard the data itself, one counting rows per list position and one comparing
// the tail of the device list with the AVI defaults as saved XML. The printer stands outside the
// unnamed namespace so that gtest finds it by argument lookup and shows a row's label in failures.
void PrintTo(const CatalogueProfileRow& row, std::ostream* os) { *os << row.label; }

namespace {

CRavloBEProfile* FindProfile(const CatalogueProfileRow& row)
{
    return FindCatalogueProfile(BuiltCatalogue(row.list), row);
}

std::string HostString(unsigned id)
{
    char text[260];
    LoadStringA(nullptr, id, text, sizeof(text));
    return text;
}

// An empty expectation checks nothing, limits included; a limit is compared only when the row
// gives both the value and that limit. Integer properties are converted to double for the
// comparison.
template <class Number>
void ExpectValue(const char* what, const CPSTemplProp<Number>& property, const std::optional<CatalogueValue>& expected)
{
    if (!expected)
        return;
    EXPECT_DOUBLE_EQ(property.value, expected->value) << what;
    if (expected->minimum) {
        EXPECT_DOUBLE_EQ(property.minValue, *expected->minimum) << what << " minimum";
    }
    if (expected->maximum) {
        EXPECT_DOUBLE_EQ(property.maxValue, *expected->maximum) << what << " maximum";
    }
}

class CatalogueProfile : public ::testing::TestWithParam<CatalogueProfileRow> {};

TEST_P(CatalogueProfile, HoldsWhatItsRowSays)
{
    const CatalogueProfileRow& row = GetParam();
    CRavloBEProfile* profile = FindProfile(row);
    // Stops the case here, because everything below dereferences the profile.
    ASSERT_NE(profile, nullptr) << "no profile at item " << row.item << " member " << row.member;

    EXPECT_EQ(profile->m_dwUniqueID, row.uniqueId);
    if (row.nameString != 0) {
        EXPECT_EQ(profile->sName, HostString(row.nameString));
        EXPECT_EQ(profile->sDescr, HostString(row.descriptionString));
        // If the string table had no such entry, both sides above could be empty and still agree,
        // so emptiness is checked separately.
        EXPECT_FALSE(profile->sName.empty()) << "the string table lacks " << row.nameString;
    } else {
        EXPECT_EQ(profile->sName, row.name);
        EXPECT_EQ(profile->sDescr, row.description);
    }
    EXPECT_EQ(profile->dwNameSID, row.nameSID);
    EXPECT_EQ(profile->dwDescrSID, row.descriptionSID);
    // S_OK and S_FALSE are both success codes, so the answer is compared exactly and not through
    // SUCCEEDED.
    EXPECT_EQ(profile->IsVisible(), row.visible ? S_OK : S_FALSE);
    EXPECT_EQ(profile->IsChangeable(), S_OK);

    CRavloBECmFileFormatSettings& file = profile->m_CmFile;
    if (row.container) {
        // Starts as a failure, so the S_OK expected below must have been written by the call.
        HRESULT outcome = E_FAIL;
        EXPECT_EQ(file.eContainerFormat.GetSelectedValue(&outcome), *row.container);
        EXPECT_EQ(outcome, S_OK);
    }
    if (row.extension) {
        EXPECT_EQ(file.sFileExt.GetValue(), row.extension);
    }

    // With no codec chosen the choice is -1, which the cast turns into 4294967295; the next check
    // then relies on GetItem giving null for an index past the end.
    CPSDOM* video = file.m_CmVideo.GetItem(static_cast<ULONG>(file.m_CmVideo.GetChoice()));
    ASSERT_NE(video, nullptr) << "no current video codec";
    if (row.videoCodec) {
        EXPECT_EQ(video->GetClassName(), row.videoCodec);
    }
    const VideoValues values = VideoOf(video);
    ASSERT_NE(values.width, nullptr);
    ExpectValue("width", *values.width, row.width);
    ExpectValue("height", *values.height, row.height);
    ExpectValue("video bit rate", *values.bitrate, row.videoBitrate);
    // Quality is read from the ZRV5 settings alone, so a row with a quality also demands that
    // codec.
    if (row.quality) {
        auto* zrv5 = dynamic_cast<CRavloBECmVideoSettingZRV5*>(video);
        ASSERT_NE(zrv5, nullptr);
        EXPECT_EQ(zrv5->quality.GetSelectedValue(nullptr), *row.quality);
    }

    ExpectValue("frame rate", file.dFrameRate, row.frameRate);
    if (row.changeFrameRate) {
        EXPECT_EQ(file.bChangeFrameRate.GetValue(), *row.changeFrameRate);
    }
    if (row.twoPass) {
        EXPECT_EQ(file.bTwoPassEncoding.GetValue(), *row.twoPass);
    }

    // The audio column has three states: null says nothing about audio, an empty string says no
    // codec is chosen, and other text is the class name of the current codec.
    if (!row.audioCodec)
        return;
    const LONG audioChoice = file.m_CmAudio.GetChoice();
    if (*row.audioCodec == '\0') {
        EXPECT_LT(audioChoice, 0) << "an audio codec is current";
        // No codec is chosen, yet the list must still offer some to choose from.
        EXPECT_GT(file.m_CmAudio.GetCount(), 0u);
        return;
    }
    CPSDOM* audio = file.m_CmAudio.GetItem(static_cast<ULONG>(audioChoice));
    ASSERT_NE(audio, nullptr) << "no current audio codec";
    EXPECT_EQ(audio->GetClassName(), row.audioCodec);
    EXPECT_EQ(audio->AsPropertyInfo()->IsVisible(), S_OK) << "the current audio codec is hidden";
    if (row.sampleRate) {
        EXPECT_EQ(AudioListValue(audio, "Samplerate"), row.sampleRate);
    }
    if (row.audioBitrate) {
        EXPECT_EQ(AudioListValue(audio, "Bitrate"), row.audioBitrate);
    }
}

// The label becomes part of the test name, so labels must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueProfile, ::testing::ValuesIn(CatalogueProfiles()),
                         [](const ::testing::TestParamInfo<CatalogueProfileRow>& info) { return info.param.label; });

// Each table row names a distinct profile, and every profile of the lists has a row.
TEST(CatalogueTable, CoversEveryProfileOnce)
{
    // The key is list type, list kind, item and member, where member is -1 for a plain profile and
    // 0 to 2 inside a set of three.
    std::map<std::tuple<long, long, unsigned, int>, int> rows;
    for (const CatalogueProfileRow& row : CatalogueProfiles())
        ++rows[{row.list.type, row.list.kind, row.item, row.member}];
    for (const auto& [where, count] : rows)
        EXPECT_EQ(count, 1);
    for (CatalogueList list : {kAviCatalogue, k3GPPCatalogue, kMpeg1Catalogue, kMpeg2Catalogue}) {
        CPSPropertiesVectorImpl& items = BuiltCatalogue(list).m_vProfiles;
        for (ULONG i = 0; i < items.GetCount(); ++i) {
            // A set of three needs three rows, members 0, 1 and 2, while a plain profile needs a
            // single row with member -1.
            const int members = dynamic_cast<CRavloBEThreeProfilesSet*>(items.GetItem(i)) ? 3 : 1;
            for (int m = 0; m < members; ++m)
                EXPECT_EQ(rows.count({list.type, list.kind, i, members == 3 ? m : -1}), 1u)
                    << "item " << i << " member " << m;
        }
    }
}

// The device catalogue ends with the same 31 default profiles as the AVI one.
TEST(CatalogueTable, DeviceCatalogueEndsWithTheDefaultProfiles)
{
    CPSPropertiesVectorImpl& avi = BuiltCatalogue(kAviCatalogue).m_vProfiles;
    CPSPropertiesVectorImpl& devices = BuiltCatalogue(kDeviceCatalogue).m_vProfiles;
    // The loop below indexes by fixed offsets, so a wrong count has to end the test first.
    ASSERT_EQ(devices.GetCount(), kFirstDefaultInDevices + kDefaultProfileCount);
    for (unsigned i = 0; i < kDefaultProfileCount; ++i)
        EXPECT_EQ(SaveToXmlString(devices.GetItem(kFirstDefaultInDevices + i)),
                  SaveToXmlString(avi.GetItem(kFirstDefaultInAvi + i)))
            << "default profile " << i + 1;
}

} // namespace
