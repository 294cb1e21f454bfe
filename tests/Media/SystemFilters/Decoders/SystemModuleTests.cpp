// The system filters are served by their module in the host folder: each
// class is created by its CLSID where it is a COM class, found by the mapper
// where it is a filter, and never where it is neither.

#include "DecoderTestCase.h"

#include "Media/SystemFilters/AcmWrapper/AcmWrapper.h"
#include "Media/SystemFilters/AsfReader/AsfReader.h"
#include "Media/SystemFilters/AviDecompressor/AviDecompressor.h"
#include "Media/SystemFilters/AviSplitter/AviSplitter.h"
#include "Media/SystemFilters/DmoWrapper/DmoWrapper.h"
#include "Media/SystemFilters/DvSplitter/DvSplitter.h"
#include "Media/SystemFilters/DvVideoDecoder/DvVideoDecoder.h"
#include "Media/SystemFilters/MjpegDecompressor/MjpegDecompressor.h"
#include "Media/SystemFilters/WaveParser/WaveParser.h"
#include "Platform/DirectShow/Interfaces/MediaDetInterfaces.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"

#include <filesystem>
#include <fstream>

namespace DecoderTest {
namespace {

// The two flags are independent. The file reader is a COM class without a mapper entry, while the
// WMV and WMA decoder objects have an entry but cannot be created through COM.
struct ServedCase {
    const char* name;
    CLSID clsid;
    bool comClass;
    bool mapperEntry;
};

class SystemModuleTest : public ComTest, public ::testing::WithParamInterface<ServedCase> {};

TEST_P(SystemModuleTest, ServesTheClassWhereItBelongs)
{
    const ServedCase& expected = GetParam();
    ComPtr<IUnknown> object;
    const HRESULT created = CoCreateInstance(expected.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                             object.ReleaseAndGetVoidAddressOf());
    // A class that is not served must be unknown, so any other failure code fails the test as
    // well.
    EXPECT_EQ(expected.comClass ? S_OK : REGDB_E_CLASSNOTREG, created);

    const std::optional<RegisteredFilter> entry = FilterMapper::Instance().FindFilter(expected.clsid);
    // Checked in both directions: an unexpected entry fails just as a missing one does. Classes
    // that rightly have no entry are finished after this.
    ASSERT_EQ(expected.mapperEntry, entry.has_value());
    if (!entry)
        return;
    // Only the file name is compared, so the test does not depend on the folder the module was
    // loaded from.
    EXPECT_EQ("SystemFilters.ax", std::filesystem::path(entry->modulePath).filename());
    ComPtr<IBaseFilter> filter;
    // The mapper must build a filter even for a class that CoCreateInstance just refused. For
    // wmv_decoder_object the first call gives REGDB_E_CLASSNOTREG and this one S_OK.
    EXPECT_EQ(S_OK, FilterMapper::Instance().CreateInstance(expected.clsid, IID_IBaseFilter,
                                                            filter.ReleaseAndGetVoidAddressOf()));
}

// A new system filter needs a row here, with both flags matching how it is registered.
INSTANTIATE_TEST_SUITE_P(
    Classes, SystemModuleTest,
    ::testing::Values(ServedCase{"file_reader", CLSID_AsyncReader, true, false},
                      ServedCase{"avi_splitter", CLSID_AviSplitter, true, true},
                      ServedCase{"wave_parser", CLSID_WaveParser, true, true},
                      ServedCase{"dv_splitter", CLSID_DVSplitter, true, true},
                      ServedCase{"asf_reader", CLSID_WMAsfReader, true, true},
                      ServedCase{"acm_wrapper", CLSID_ACMWrapper, true, true},
                      ServedCase{"avi_decompressor", CLSID_AVIDec, true, true},
                      ServedCase{"mjpeg_decompressor", CLSID_MjpegDec, true, true},
                      ServedCase{"dv_video_decoder", CLSID_DVVideoCodec, true, true},
                      ServedCase{"dmo_wrapper", CLSID_DMOWrapperFilter, true, false},
                      ServedCase{"media_detector", CLSID_MediaDet, true, false},
                      ServedCase{"wmv_decoder_object", CLSID_WmvDecoderDmo, false, true},
                      ServedCase{"wma_decoder_object", CLSID_WmaDecoderDmo, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComTest, SystemModuleContentRulesChooseTheSource)
{
    // The .bin ending says nothing about the format, which leaves the content as the only thing a
    // rule can go by.
    const std::filesystem::path asf = std::filesystem::temp_directory_path() / "system-module-rule.bin";
    // These 16 bytes are the whole file, so the rule has to match on the beginning alone.
    const unsigned char header[] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                    0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the mapper opens the file.
    std::ofstream(asf, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof(header));
    const std::optional<SourceRule> rule = FilterMapper::Instance().SourceRuleFor(asf.string());
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(asf);
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(CLSID_WMAsfReader, rule->source);
}

} // namespace
} // namespace DecoderTest
