/*
 * Pins down how two large encoder parameter records look as XML and how they come back from it.
 * The tests build a record, save it to XML text, and then either inspect the parsed document or
 * recreate an object from the text alone. The expected names and counts describe the persisted
 * format, so renaming, adding or dropping a member breaks these tests along with documents already
 * written.
 */
#include "VideoSettingsTestSupport.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettings.h"
#include "Ravlo2/Settings/CRavloZRV5EncoderProfiles.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class EncoderParameterRecords : public ::testing::Test {
protected:
    // Codecs are selected and objects read back by class name, so the classes have to be
    // registered first.
    void SetUp() override { RegisterVideoSettingsClasses(); }
};

TEST_F(EncoderParameterRecords, ZRV5ProfilesWriteSevenRecordsOfFortyOneValues)
{
    CRavloZRV5EncoderProfiles profiles;
    EXPECT_EQ(profiles.GetPropertyKind(), -1);
    EXPECT_EQ(profiles.AsPropertyInfo(), nullptr);
    EXPECT_EQ(profiles.m_profUser.AsStaticList(), nullptr);
    pugi::xml_document doc = ParseSaved(&profiles);
    pugi::xml_node root = doc.child("CRavloZRV5EncoderProfiles");
    ASSERT_TRUE(root);
    EXPECT_EQ(AttributeNames(root), "");
    // The names stand in byte order, which puts m_UsersChoice first because 'U' sorts before 'p'.
    EXPECT_EQ(ChildNames(root), "m_UsersChoice m_profHandheld m_profHighDefinition m_profHomeTheatre m_profPortable "
                                "m_profUnrestricted m_profUser");
    const std::string values =
        "anl_debug_level bframes bitrate colorspace content_type crop crop_bottom crop_left crop_right crop_top "
        "debug_console debug_level discard_1pass filter fourcc inputinterlaced interlacing kfinterval language "
        "num_bframes par_x par_y profile psylevel quality quant quant_type quarterpel rcdeviation rcmode resize "
        "resize_height resize_method resize_width twopass_debug_level twopass_path update_graph update_status "
        "use_quant version vfw_flags";
    // Covers m_UsersChoice as well as the six m_prof records, since all seven carry the same 41
    // values. The record name is streamed so that a failure tells which one differs.
    for (const pugi::xml_node& record : root.children()) {
        EXPECT_EQ(ChildNames(record), values) << record.name();
        // A zero quant is written with its point kept, so comparing with a plain 0 would fail.
        EXPECT_STREQ(record.child("quant").attribute("value").value(), "0.") << record.name();
        EXPECT_STREQ(record.child("bitrate").attribute("hrVisible").value(), "1") << record.name();
        EXPECT_TRUE(record.child("twopass_path").attribute("bCanNullLength")) << record.name();
    }
}

TEST_F(EncoderParameterRecords, AVCSettingsListSixtyFourValuesButWriteMixedRefsToo)
{
    ZRV5x2PropertyAVCProfile avc;
    EXPECT_EQ(avc.GetPropertyKind(), 4);
    EXPECT_EQ(avc.AsDependencies(), nullptr);
    EXPECT_EQ(avc.AsPropertiesVector(), nullptr);
    ASSERT_NE(avc.AsStaticList(), nullptr);
    ASSERT_EQ(avc.GetCount(), 64u);
    EXPECT_EQ(avc.GetItem(0), &avc.eAVCProfile);
    EXPECT_EQ(avc.GetItem(54), &avc.iAVCNbOfRefFrames);
    EXPECT_EQ(avc.GetItem(55), &avc.bNoFastPSkip);
    EXPECT_EQ(avc.GetItem(63), &avc.iResize_height);
    // bAVCMixedRefs is a member and is saved, but no list index leads to it. Code that walks the
    // record through GetItem does not see it.
    for (ULONG i = 0; i < avc.GetCount(); ++i)
        EXPECT_NE(avc.GetItem(i), &avc.bAVCMixedRefs) << i;

    EXPECT_EQ(avc.SetChoice(63), S_OK);
    EXPECT_EQ(avc.GetChoice(), 63);
    // Valid choices run from 0 to 63. 64 equals the count, so it is refused and 63 stays selected.
    EXPECT_EQ(avc.SetChoice(64), E_FAIL);
    EXPECT_EQ(avc.GetChoice(), 63);

    pugi::xml_document doc = ParseSaved(&avc);
    pugi::xml_node root = doc.child("ZRV5x2PropertyAVCProfile");
    ASSERT_TRUE(root);
    EXPECT_EQ(AttributeNames(root), "bbCustomMatrix dwDescrSID dwNameSID hrChangeable hrVisible sDescr sName");
    EXPECT_STREQ(root.attribute("bbCustomMatrix").value(), "00000000");
    EXPECT_TRUE(root.child("bAVCMixedRefs"));
    EXPECT_TRUE(root.child("wsIntermeiateFile"));
    EXPECT_STREQ(root.child("iCabacInitIDC").attribute("lType").value(), "3");
    EXPECT_STREQ(root.child("eRateControlMode").attribute("lValue").value(), "0");
    // The 64 listed values plus the unlisted bAVCMixedRefs make 65 elements. bbCustomMatrix is an
    // attribute of the root and is not counted.
    EXPECT_EQ(std::distance(root.children().begin(), root.children().end()), 65);
}

TEST_F(EncoderParameterRecords, AVCSettingsMissingKeysKeepTheirConstructionState)
{
    ZRV5x2PropertyAVCProfile source;
    source.iBitrate.value = 2500;
    source.eRateControlMode.lValue = 200;
    source.iResize_width.value = 640;
    source.wsIntermeiateFile.value = u"/tmp/video.log";
    const BYTE matrix[] = {1, 2, 3, 4};
    ASSERT_EQ(source.bbCustomMatrix.SetData(matrix, 4), S_OK);
    std::string text = SaveToXmlString(&source);
    // Drop the element of iResize_width.
    const size_t begin = text.find("<iResize_width ");
    ASSERT_NE(begin, std::string::npos);
    const size_t end = text.find("/>", begin);
    // The element closes itself, so the cut ends two characters after the start of its end mark
    // and the remaining text stays well formed.
    text.erase(begin, end + 2 - begin);

    std::unique_ptr<CPSDOM> read(CreateFromXmlString(text));
    auto* avc = dynamic_cast<ZRV5x2PropertyAVCProfile*>(read.get());
    ASSERT_NE(avc, nullptr);
    EXPECT_EQ(avc->iBitrate.value, 2500);
    EXPECT_EQ(avc->eRateControlMode.lValue, 200);
    // The 640 of the source went with its element. The new object keeps its constructed 0, and the
    // missing key does not make reading fail.
    EXPECT_EQ(avc->iResize_width.value, 0);
    EXPECT_EQ(avc->iResize_width.IsVisible(), S_FALSE);
    EXPECT_EQ(avc->wsIntermeiateFile.value, u"/tmp/video.log");
    EXPECT_EQ(avc->bbCustomMatrix.GetData(), std::vector<BYTE>(matrix, matrix + 4));
}

TEST_F(EncoderParameterRecords, AVCSettingsCanBeACodecOfTheVideoSettings)
{
    CRavloBECmVideoSettings settings;
    ASSERT_EQ(settings.SelectItem("ZRV5x2PropertyAVCProfile", 0, 0), S_OK);
    // The cast relies on the class name given to SelectItem just before, which put this codec at
    // index 0.
    static_cast<ZRV5x2PropertyAVCProfile*>(settings.GetItem(0))->iBitrate.value = 1200;
    std::unique_ptr<CPSDOM> read(CreateFromXmlString(SaveToXmlString(&settings)));
    auto* copy = dynamic_cast<CRavloBECmVideoSettings*>(read.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetCount(), 1u);
    auto* avc = dynamic_cast<ZRV5x2PropertyAVCProfile*>(copy->GetItem(0));
    ASSERT_NE(avc, nullptr);
    EXPECT_EQ(avc->iBitrate.value, 1200);
    EXPECT_EQ(copy->GetChoice(), 0);
}

} // namespace
