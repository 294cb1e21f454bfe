// The writer base's rules and the values the writers hand their filters:
// size limits, picture sizes, temporary folder, destination streams, file
// names by container, and the Windows Media stream records.

#include "SourceTestFilters.h"
#include "WriterTestSupport.h"

#include "Ravlo2/Engine/Writers/CRavloBEAviWriter.h"
#include "Ravlo2/Engine/Writers/WmfStreamRecords.h"
#include "Ravlo2/Settings/CRavloBEDestStream.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace enginetest;

namespace writertest {
namespace {

// Parameters print as their case names.
template <class Case>
    requires requires(const Case& c) { c.name; }
// PictureCase further down has no name member, so the constraint leaves it out; its checks print
// the sizes themselves.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// The tests create their writers as locals on a raw graph pointer. Locals are gone when the test
// body ends, so the writers go before TearDown empties the graph and before the graph itself is
// destroyed.
class WriterBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings classes are looked up by name, as in MakeSettings with a codec class, so they
        // are registered before any test builds settings.
        RegisterSettingsClasses();
        HRESULT hr = E_FAIL;
        graph = std::make_unique<CRavloGraph>(&hr);
        ASSERT_EQ(S_OK, hr);
    }
    void TearDown() override { graph->RemoveAllFilters(); }

    std::unique_ptr<CRavloGraph> graph;
};

TEST_F(WriterBaseTest, SizeLimitToBytes)
{
    CRavloBEAviWriter writer(graph.get());
    // The limit leaves some room. Below 5 MB the rows are 307,200 bytes short of the full size: 4
    // * 1,048,576 - 307,200 = 3,887,104. From 5 MB on they are 99 percent, rounded down: 7 *
    // 1,048,576 * 0.99 = 7,266,631.68 gives 7,266,631. Zero and negative limits both give 0.
    const std::pair<LONGLONG, LONGLONG> cases[] = {{0, 0},       {-3, 0},       {1, 741376},    {4, 3887104},
                                                   {5, 5190451}, {7, 7266631}, {10, 10380902}};
    for (const auto& [megabytes, bytes] : cases)
        EXPECT_EQ(bytes, writer.SizeLimitToBytes(megabytes)) << megabytes;
}

// The wanted size and aspect, followed by the size and resize flag that should come back.
struct PictureCase {
    int width;
    int height;
    bool keepAspect;
    // -1 for both parts means that the aspect is taken from the source pin.
    LONGLONG aspectX;
    LONGLONG aspectY;
    int outWidth;
    int outHeight;
    // Tells whether the adjusted size differs from the source, not whether the wanted one did.
    bool resize;
};

TEST_F(WriterBaseTest, AdjustPictureSize)
{
    // A 720x576 source of picture aspect 4:3.
    const ComPtr<IBaseFilter> source =
        OfferingFilter::Create({{VideoInfo2Type(MEDIASUBTYPE_YUY2, MAKEFOURCC('Y', 'U', 'Y', '2'), 720, 576, 4, 3)}});
    // The filter is never added to a graph; the source variable alone keeps it and this raw pin
    // alive.
    IPin* pin = static_cast<OfferingFilter*>(source.Get())->Output(0);
    // With the pin's 4:3 a width of 640 gives 480, with 16:9 it gives 360. Otherwise sizes go to
    // the nearest multiple of 4 with ties going down: 642 becomes 640, 643 becomes 644. 720x578
    // becomes 720x576, which is the source size, so no resize is reported. A width of 0 is not
    // worked out from the height and stays 0.
    const PictureCase cases[] = {
        {640, 0, true, -1, -1, 640, 480, true},    {640, 0, true, 16, 9, 640, 360, true},
        {642, 480, false, -1, -1, 640, 480, true}, {643, 481, false, -1, -1, 644, 480, true},
        {720, 578, false, -1, -1, 720, 576, false}, {0, 300, true, -1, -1, 0, 300, true},
    };
    CRavloBEAviWriter writer(graph.get());
    for (const PictureCase& c : cases) {
        // Width and height are both input and output, so each row is copied before the call.
        int width = c.width;
        int height = c.height;
        bool resize = false;
        ASSERT_EQ(S_OK, writer.AdjustPictureSize(&width, &height, pin, &resize, c.keepAspect, c.aspectX, c.aspectY));
        EXPECT_EQ(c.outWidth, width) << c.width << "x" << c.height;
        EXPECT_EQ(c.outHeight, height) << c.width << "x" << c.height;
        EXPECT_EQ(c.resize, resize) << c.width << "x" << c.height;
    }
    int width = 0;
    bool resize = false;
    EXPECT_EQ(E_POINTER, writer.AdjustPictureSize(&width, nullptr, pin, &resize, false, -1, -1));
}

TEST_F(WriterBaseTest, TemporaryFolder)
{
    CRavloBEAviWriter writer(graph.get());
    // A name this short is turned down with S_FALSE, and the folder is then the root of drive C.
    EXPECT_EQ(S_FALSE, writer.SetTempFolder("ab"));
    EXPECT_EQ("c:\\", writer.GetTempFolder());
    EXPECT_EQ(S_OK, writer.SetTempFolder("/tmp/jobs"));
    // The folder always ends in a separator, so callers can append a file name directly. One that
    // is already there is not doubled.
    EXPECT_EQ("/tmp/jobs/", writer.GetTempFolder());
    EXPECT_EQ(S_OK, writer.SetTempFolder("/tmp/jobs/"));
    EXPECT_EQ("/tmp/jobs/", writer.GetTempFolder());
}

TEST_F(WriterBaseTest, DestinationStreamsBySettingsClass)
{
    CRavloBEAviWriter writer(graph.get());
    EXPECT_EQ(E_POINTER, writer.AddDestStream(nullptr));
    CRavloBEDestStream empty;
    // A stream without settings is passed over with S_FALSE, while one whose settings are neither
    // video nor audio, such as file format settings, fails.
    EXPECT_EQ(S_FALSE, writer.AddDestStream(&empty));
    CRavloBEDestStream other;
    CRavloBECmFileFormatSettings fileFormat;
    ASSERT_EQ(S_OK, other.ocStreamSettings.SetObject(&fileFormat));
    EXPECT_EQ(E_FAIL, writer.AddDestStream(&other));

    // Two video streams are one too many for AVI.
    auto settings = MakeSettings(CONTAINERFORMAT_AVI, "CRavloBECmVideoSettingZRV5", nullptr);
    // The container and file name are set first, so that the number of streams is the only thing
    // that differs between the two Validate calls.
    ASSERT_EQ(S_OK, writer.SetFileFormatSettings(settings.get()));
    ASSERT_EQ(S_OK, writer.SetFileName(OutputPath("two.avi").c_str(), 0));
    CRavloBEDestStream video;
    ASSERT_EQ(S_OK, video.ocStreamSettings.SetObject(&settings->m_CmVideo));
    ASSERT_EQ(S_OK, writer.AddDestStream(&video));
    EXPECT_EQ(S_OK, writer.Validate());
    // Adding does not look for duplicates: the same object counts as a second stream, and the
    // excess is only found by Validate.
    ASSERT_EQ(S_OK, writer.AddDestStream(&video));
    EXPECT_EQ(E_FAIL, writer.Validate());
}

// One row gives the container settings and a file name, then the name the writer should report.
struct NameCase {
    const char* name;
    LONG container;
    // Null leaves the extension setting at its default.
    const char* fileExt;
    // 0 leaves the 3GPP specification at its default; other values are selected in the settings.
    LONG flavour;
    const char* given;
    const char* expected;
};

// Windows Media, PSP, MP4 and 3GPP names get their extension replaced, and an MP4 extension works
// with or without its dot. For 3GPP the specification decides: 4 gives .3g2 and 6 gives .3gp. AVI,
// FLV, DVD and Ogg names stay as given, even when the extension does not match.
const NameCase NameCases[] = {
    {"WmvGetsWmv", CONTAINERFORMAT_WMV, nullptr, 0, "/tmp/clip.avi", "/tmp/clip.wmv"},
    {"AsfGetsAsf", CONTAINERFORMAT_ASF, nullptr, 0, "/tmp/clip.avi", "/tmp/clip.asf"},
    {"NintendoGetsAsf", CONTAINERFORMAT_NINTENDO, nullptr, 0, "/tmp/clip.avi", "/tmp/clip.asf"},
    {"PspGetsUpperCaseMp4", CONTAINERFORMAT_PSP, nullptr, 0, "/tmp/clip.avi", "/tmp/clip.MP4"},
    {"Mp4ExtensionWithoutDot", CONTAINERFORMAT_MP4, "m4v", 0, "/tmp/clip.avi", "/tmp/clip.m4v"},
    {"Mp4ExtensionWithDot", CONTAINERFORMAT_MP4, ".mov", 0, "/tmp/clip.avi", "/tmp/clip.mov"},
    {"ThreeGpp2", CONTAINERFORMAT_3GPP, nullptr, 4, "/tmp/clip.avi", "/tmp/clip.3g2"},
    {"ThreeGppDocomo", CONTAINERFORMAT_3GPP, nullptr, 6, "/tmp/clip.avi", "/tmp/clip.3gp"},
    {"AviKeepsTheName", CONTAINERFORMAT_AVI, nullptr, 0, "/tmp/clip.xyz", "/tmp/clip.xyz"},
    {"FlvKeepsTheName", CONTAINERFORMAT_FLV, nullptr, 0, "/tmp/clip.avi", "/tmp/clip.avi"},
    {"MpegKeepsTheName", CONTAINERFORMAT_VIDEO_DVD, nullptr, 0, "/tmp/clip.vob", "/tmp/clip.vob"},
    {"AudioKeepsTheName", CONTAINERFORMAT_AUDIO_OGG, nullptr, 0, "/tmp/clip.avi", "/tmp/clip.avi"},
};

class WriterFileNameTest : public WriterBaseTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(WriterFileNameTest, FilterGetsTheContainersExtension)
{
    const NameCase& c = GetParam();
    auto settings = MakeSettings(c.container, nullptr, nullptr);
    if (c.fileExt)
        settings->sFileExt.value = c.fileExt;
    if (c.flavour) {
        ASSERT_EQ(S_OK, settings->e3GPPSpecification.SelectByValue(c.flavour));
    }
    std::unique_ptr<CRavloBEBaseWriter> writer = CreateWriter(c.container, graph.get());
    // The settings come before the name, because the extension depends on the container and its
    // options.
    ASSERT_EQ(S_OK, writer->SetFileFormatSettings(settings.get()));
    // SUCCEEDED also lets S_FALSE through; the name read back below is what decides.
    ASSERT_TRUE(SUCCEEDED(writer->SetFileName(c.given, 0)));
    std::string name;
    ASSERT_EQ(S_OK, writer->GetFileName(&name));
    EXPECT_EQ(c.expected, name);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterFileNameTest, ::testing::ValuesIn(NameCases),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST_F(WriterBaseTest, ContainersNoWriterHandlesAreRefused)
{
    auto mp4Audio = MakeSettings(CONTAINERFORMAT_AUDIO_MP4, nullptr, nullptr);
    // CreateWriter does return a writer for this container, and the refusal comes only when it
    // gets its settings. The temporary writer lives until the end of the statement, long enough
    // for the call.
    EXPECT_EQ(E_NOTIMPL, CreateWriter(CONTAINERFORMAT_AUDIO_MP4, graph.get())->SetFileFormatSettings(mp4Audio.get()));
    auto avi = MakeSettings(CONTAINERFORMAT_AVI, nullptr, nullptr);
    // The writer checks the container in the settings against the ones it can write, so AVI
    // settings are refused by the other writers.
    EXPECT_EQ(E_INVALIDARG, CreateWriter(CONTAINERFORMAT_WMV, graph.get())->SetFileFormatSettings(avi.get()));
    EXPECT_EQ(E_INVALIDARG, CreateWriter(CONTAINERFORMAT_MP4, graph.get())->SetFileFormatSettings(avi.get()));
    EXPECT_EQ(E_INVALIDARG, CreateWriter(CONTAINERFORMAT_MPEG1, graph.get())->SetFileFormatSettings(avi.get()));
    EXPECT_EQ(E_POINTER, CreateWriter(CONTAINERFORMAT_AVI, graph.get())->SetFileFormatSettings(nullptr));
}

TEST_F(WriterBaseTest, AbortReachesOnlyTheWindowsMediaFilter)
{
    auto wmvSettings = MakeSettings(CONTAINERFORMAT_WMV, nullptr, nullptr);
    std::unique_ptr<CRavloBEBaseWriter> wmv = CreateWriter(CONTAINERFORMAT_WMV, graph.get());
    // Before the settings arrive there is no filter to abort. The same call succeeds two lines
    // further on.
    EXPECT_EQ(E_POINTER, wmv->Abort());
    ASSERT_EQ(S_OK, wmv->SetFileFormatSettings(wmvSettings.get()));
    EXPECT_EQ(S_OK, wmv->Abort());
    // -1 rather than 0 is reported when there is no byte count to give.
    EXPECT_EQ(-1, wmv->GetBytesWritten());
    auto aviSettings = MakeSettings(CONTAINERFORMAT_AVI, nullptr, nullptr);
    CRavloBEAviWriter avi(graph.get());
    ASSERT_EQ(S_OK, avi.SetFileFormatSettings(&*aviSettings));
    EXPECT_EQ(S_FALSE, avi.Abort());
    // Nothing was connected: there is no file to finish.
    EXPECT_EQ(S_FALSE, avi.Finish());
    int segment = 0;
    // With a valid pointer the AVI writer just answers S_FALSE; the null pointer is still caught
    // and reported as E_POINTER.
    EXPECT_EQ(S_FALSE, avi.BeginSegment(&segment, 0, 0, 0));
    EXPECT_EQ(E_POINTER, avi.BeginSegment(nullptr, 0, 0, 0));
}

TEST(WmfStreamRecordsTest, WindowsMediaVideoRecord)
{
    RegisterSettingsClasses();
    CRavloBECmVideoSettingWMV wmv;
    wmv.iBitrate.value = 700;
    wmv.iKFInterval.value = 90;
    // Left without an initializer, so the fill function has to set every field, including the
    // unused ones checked below.
    WriterVideoStreamRecord record;
    FillWmvVideoRecord(wmv, 29.97, 320, 240, &record);
    EXPECT_EQ(408u, record.cbSize);
    EXPECT_EQ(1, record.bEncode);
    EXPECT_EQ(wmv.guidEncoder, record.subtype);
    EXPECT_EQ(u'\0', record.szCodecName[0]);
    // The settings count kilobits and the record bits: 700 * 1000.
    EXPECT_EQ(700000u, record.dwBitrate);
    EXPECT_EQ(3000u, record.dwBufferWindow);
    EXPECT_EQ(100u, record.dwQuality);
    EXPECT_DOUBLE_EQ(29.97, record.dFrameRate);
    EXPECT_EQ(320, record.lWidth);
    EXPECT_EQ(240, record.lHeight);
    EXPECT_EQ(90, record.lKeyFrameInterval);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
    // The last 28 bytes, 380 to 407, have to be zero.
    for (size_t i = 380; i < sizeof(record); ++i)
        EXPECT_EQ(0, bytes[i]) << i;
    wmv.bUseExternalEncoder = true;
    // The same record is filled again, so the flag has to be written as 0 and not merely left
    // alone.
    FillWmvVideoRecord(wmv, 25, 320, 240, &record);
    EXPECT_EQ(0, record.bEncode);
}

TEST(WmfStreamRecordsTest, HandheldVideoRecordNamesItsCodec)
{
    CRavloBECmVideoSettingZRV5 zrv5;
    zrv5.iBitrate.value = 300;
    zrv5.iKFInterval.value = 25;
    WriterVideoStreamRecord record;
    // Only the Nintendo variant is expected to carry the codec name; the ASF variant leaves it
    // empty.
    FillZrv5VideoRecord(zrv5, WmfRecordVariant::Nintendo, 25, 256, 192, &record);
    EXPECT_EQ(0, record.bEncode);
    EXPECT_EQ(MEDIASUBTYPE_WMF_MP4S, record.subtype);
    EXPECT_EQ(std::u16string(u"mpeg4"), std::u16string(record.szCodecName));
    EXPECT_EQ(300000u, record.dwBitrate);
    EXPECT_EQ(25, record.lKeyFrameInterval);
    // The record still holds "mpeg4" from the call above, so an empty name shows that the fill
    // overwrites the old one.
    FillZrv5VideoRecord(zrv5, WmfRecordVariant::Asf, 25, 256, 192, &record);
    EXPECT_EQ(u'\0', record.szCodecName[0]);
}

TEST(WmfStreamRecordsTest, G726RecordByBitRate)
{
    RegisterSettingsClasses();
    // At 8000 samples a second the bits per sample are the bit rate divided by 8000: 16,000 / 8000
    // = 2, up to 40,000 / 8000 = 5.
    const std::pair<LONG, WORD> rates[] = {{16, 2}, {24, 3}, {32, 4}, {40, 5}};
    for (const auto& [kilobits, bits] : rates) {
        CRavloBECmAudioSettingsG726Encoder g726;
        ASSERT_EQ(S_OK, g726.vBitrate.SetValues(kilobits, kilobits, kLongVectorNoValue));
        WmfAudioFormat format;
        WriterAudioStreamRecord record;
        ASSERT_EQ(S_OK, FillG726AudioRecord(g726, &format, &record));
        EXPECT_EQ(384u, record.cbSize);
        EXPECT_EQ(0, record.bEncode);
        EXPECT_EQ(0x45u, record.subtype.Data1);
        EXPECT_EQ(std::u16string(u"g726"), std::u16string(record.szCodecName));
        EXPECT_EQ(3000u, record.dwBufferWindow);
        EXPECT_EQ(18u, record.cbFormat);
        // The record does not own its format but points into the caller's variable, so format has
        // to live as long as the record is used.
        ASSERT_EQ(&format.format, record.pFormat);
        // 69 is 0x45, the same number as the first part of the subtype: audio subtypes carry the
        // format tag there.
        EXPECT_EQ(69, format.format.wFormatTag);
        EXPECT_EQ(1, format.format.nChannels);
        EXPECT_EQ(8000u, format.format.nSamplesPerSec);
        // 1000 bits are 125 bytes, so 16 kilobits give 2000 bytes a second and 40 give 5000.
        EXPECT_EQ(static_cast<DWORD>(kilobits * 125), format.format.nAvgBytesPerSec);
        EXPECT_EQ(1, format.format.nBlockAlign);
        EXPECT_EQ(bits, format.format.wBitsPerSample);
        EXPECT_EQ(0, format.format.cbSize);
    }
    CRavloBECmAudioSettingsG726Encoder g726;
    // 48 would need 6 bits per sample, which is outside the four rates above, so the fill reports
    // an error.
    ASSERT_EQ(S_OK, g726.vBitrate.SetValues(48, 48, kLongVectorNoValue));
    WmfAudioFormat format;
    WriterAudioStreamRecord record;
    EXPECT_EQ(E_INVALIDARG, FillG726AudioRecord(g726, &format, &record));
}

TEST(WmfStreamRecordsTest, WmaAndMp3Records)
{
    RegisterSettingsClasses();
    CRavloBECmAudioSettingsWMAEncoder wma;
    ASSERT_EQ(S_OK, wma.vBitrate.SelectValue(128));
    ASSERT_EQ(S_OK, wma.vSampletrate.SelectValue(44100));
    // Mono is chosen so that the channel count of 1 below has to come from the setting.
    ASSERT_EQ(S_OK, wma.eStereoMode.SelectByValue(AUDIOSTEREOMODE_MONO));
    WmfAudioFormat format;
    WriterAudioStreamRecord record;
    FillWmaAudioRecord(wma, &format, &record);
    EXPECT_EQ(1, record.bEncode);
    EXPECT_EQ(wma.guidEncoder, record.subtype);
    EXPECT_EQ(0x162, format.format.wFormatTag);
    EXPECT_EQ(1, format.format.nChannels);
    EXPECT_EQ(44100u, format.format.nSamplesPerSec);
    // 128 * 125 bytes a second.
    EXPECT_EQ(16000u, format.format.nAvgBytesPerSec);
    EXPECT_EQ(5945, format.format.nBlockAlign);
    EXPECT_EQ(16, format.format.wBitsPerSample);

    CRavloBECmAudioSettingsLameEncoder lame;
    ASSERT_EQ(S_OK, lame.vBitrate.SelectValue(192));
    // Format and record are reused from the WMA part, so values such as the encode flag and the
    // single channel must be overwritten.
    FillMp3AudioRecord(lame, &format, &record);
    EXPECT_EQ(0, record.bEncode);
    EXPECT_EQ(0x55u, record.subtype.Data1);
    EXPECT_EQ(0x55, format.format.wFormatTag);
    // Only the bit rate was chosen, so two channels are what the settings give by default.
    EXPECT_EQ(2, format.format.nChannels);
    EXPECT_EQ(24000u, format.format.nAvgBytesPerSec);
    EXPECT_EQ(1, format.format.nBlockAlign);
}

} // namespace
} // namespace writertest
