// The media analyser on the DVD-Video disc authored with dvdauthor and on a
// DVD-VR recording's manager file: the detected type, and the disc's titles
// and their durations through the DVD information methods.

#include "Ravlo2/Engine/CRavloPlayerMediaDetector.h"

#include "Ravlo2/Settings/SourceTypeGuids.h"
#include "tests/Support/DvdFixture.h"
#include "tests/Support/TemporaryFolder.h"

#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Reference times count units of 100 ns; this is a double because the tests multiply it by
// fractional seconds.
constexpr double UNITS_PER_SECOND = 1e7;
// One picture at 25 pictures a second, 400,000 units; used as the tolerance because a title or
// chapter need not be timed more finely than its pictures.
constexpr double FRAME = UNITS_PER_SECOND / 25;

class DvdMediaAnalyserTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
    void TearDown() override { CoUninitialize(); }

    // A new analyser that has analysed path.
    HRESULT Analyse(const std::string& path)
    {
        // The interfaces belong to the detector, so they are let go before the assignment below
        // destroys the previous one.
        analyzer.Reset();
        dvd.Reset();
        created = E_FAIL;
        detector = std::make_unique<CRavloPlayerMediaDetector>(&created);
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function
        // returning void and this one returns the analysis result.
        EXPECT_EQ(S_OK, detector->NonDelegatingQueryInterface(IID_IPlayerMediaAnalyzer,
                                                              analyzer.ReleaseAndGetVoidAddressOf()));
        EXPECT_EQ(S_OK, detector->NonDelegatingQueryInterface(IID_IPlayerDVDInfo, dvd.ReleaseAndGetVoidAddressOf()));
        return analyzer->AnalyseA(path.c_str(), 0);
    }
    // Starts from GUID_NULL, so a call that sets nothing shows up as a wrong type instead of an
    // undefined value.
    GUID MediaType()
    {
        GUID type = GUID_NULL;
        analyzer->GetMediaType(&type);
        return type;
    }
    // The string is cut by the length the analyser reports, so that length is tested too: "DVD
    // Source" must come back as exactly 10, without a terminator counted in.
    std::string TypeName()
    {
        char name[64] = {};
        LONG length = 0;
        analyzer->GetSourceTypeName(name, sizeof(name), &length);
        return std::string(name, static_cast<size_t>(length));
    }

    HRESULT created = E_FAIL;
    // Declared first, so that it goes after the interfaces it hands out.
    std::unique_ptr<CRavloPlayerMediaDetector> detector;
    ComPtr<IPlayerMediaAnalyzer> analyzer;
    ComPtr<IPlayerDVDInfo> dvd;
};

TEST_F(DvdMediaAnalyserTest, DiscGivesItsTitlesAndTheirDurations)
{
    const std::string& root = TestSupport::SharedDvdFixture();
    ASSERT_FALSE(root.empty()) << "dvdauthor could not author the disc";
    const std::vector<TestSupport::DvdFixtureTitle>& titles = TestSupport::DvdFixtureTitles();
    // Four spellings of the same disc, which must all lead to the same answers; the trace names
    // the one that failed.
    for (const std::string& path : {root, root + "/", root + "/VIDEO_TS", root + "/VIDEO_TS/VIDEO_TS.IFO"}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(S_OK, Analyse(path));
        EXPECT_EQ(GUID_SourceTypeDVDVideo, MediaType());
        EXPECT_EQ("DVD Source", TypeName());
        // These methods answer yes with S_OK and no with S_FALSE. Both are success codes, so the
        // exact value is compared and not SUCCEEDED.
        EXPECT_EQ(S_OK, analyzer->IsDVD());
        EXPECT_EQ(S_FALSE, analyzer->IsDVDVR());
        EXPECT_EQ(S_FALSE, analyzer->IsAudioCD());
        EXPECT_EQ(S_FALSE, analyzer->IsMediaFile());
        LONG count = 0;
        ASSERT_EQ(S_OK, dvd->GetTitleCount(&count));
        // Fatal, since the loop uses the reported count to index the authored titles.
        ASSERT_EQ(static_cast<LONG>(titles.size()), count);
        for (LONG title = 0; title < count; ++title) {
            const TestSupport::DvdFixtureTitle& authored = titles[static_cast<size_t>(title)];
            LONGLONG duration = 0;
            EXPECT_EQ(S_OK, dvd->GetTitleDuration(title, 0, &duration, 0));
            EXPECT_NEAR(authored.seconds * UNITS_PER_SECOND, static_cast<double>(duration), FRAME) << title;
            const size_t chapters = authored.chapterMarks.size();
            for (size_t chapter = 0; chapter < chapters; ++chapter) {
                // A chapter lasts until the next mark, and the last one until the title ends:
                // marks at 0, 2 and 4 s in a title of 6 s would give 2 s each, the last as 6 - 4.
                const double end = chapter + 1 < chapters ? authored.chapterMarks[chapter + 1] : authored.seconds;
                // Cleared for each chapter, so that a call which writes nothing cannot pass with
                // the previous duration.
                duration = 0;
                EXPECT_EQ(S_OK, dvd->GetChapterDuration(title, static_cast<LONG>(chapter), 0, &duration));
                EXPECT_NEAR((end - authored.chapterMarks[chapter]) * UNITS_PER_SECOND, static_cast<double>(duration),
                            FRAME)
                    << title << "/" << chapter;
            }
            // Chapters count from zero, so their number is the first index out of range; the title
            // check after the loop works the same way.
            EXPECT_EQ(E_INVALIDARG, dvd->GetChapterDuration(title, static_cast<LONG>(chapters), 0, &duration));
        }
        LONGLONG duration = 0;
        EXPECT_EQ(E_INVALIDARG, dvd->GetTitleDuration(count, 0, &duration, 0));
    }
}

TEST_F(DvdMediaAnalyserTest, RecordingManagerFileMakesADvdVrSource)
{
    const TestSupport::TemporaryFolder folder("ravlo-dvdvr-");
    // The 12 characters of the identifier and 500 zero bytes make 512 bytes; the zeros are part of
    // the string's length and reach the file.
    const std::string manager = std::string("DVD_RTR_VMG0") + std::string(500, '\0');
    // A file named directly must be spelt as on the disc; a folder's is found in any case.
    struct Case {
        const char* file;
        bool analyseFolder;
    };
    const Case cases[] = {{"VR_MANGR.IFO", true}, {"VR_MANGR.IFO", false}, {"vr_mangr.ifo", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.file << (c.analyseFolder ? " in its folder" : ""));
        // Emptied for each case, or a manager file left under the other spelling could be found
        // instead.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        const std::string file = folder.File(c.file);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is analysed.
        std::ofstream(file, std::ios::binary) << manager;
        ASSERT_EQ(S_OK, Analyse(c.analyseFolder ? folder.Path().string() : file));
        EXPECT_EQ(GUID_SourceTypeDVDVR, MediaType());
        EXPECT_EQ("MVR Source", TypeName());
        EXPECT_EQ(S_OK, analyzer->IsDVDVR());
        EXPECT_EQ(S_FALSE, analyzer->IsDVD());
        EXPECT_EQ(S_FALSE, analyzer->IsMediaFile());
        // A recording has no titles to ask about.
        LONG count = 0;
        EXPECT_EQ(E_FAIL, dvd->GetTitleCount(&count));
    }
}

} // namespace
