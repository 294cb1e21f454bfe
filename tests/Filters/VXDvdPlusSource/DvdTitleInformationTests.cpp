// The title interfaces against what was authored: counts, durations from the
// cells' playback times against the chapter marks given to dvdauthor, and
// the stream attributes; then the path rules of Load.

#include "DvdSourceTestCase.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "tests/Support/CommandOutput.h"
#include "tests/Support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>

namespace DvdTest {
namespace {

using TestSupport::DvdFixtureTitles;

// Packs a two-letter code with the first letter in the high byte: 'e', 'n' gives 0x656E.
constexpr LONG Language(char first, char second) { return (LONG{first} << 8) | second; }

class DvdTitleInformationTest : public DvdSourceTest {
protected:
    void SetUp() override
    {
        // The base goes first because Load works through the file pointer it sets.
        DvdSourceTest::SetUp();
        ASSERT_EQ(S_OK, Load(VideoTs("VIDEO_TS.IFO")));
    }
};

TEST_F(DvdTitleInformationTest, CountsTitlesAndTitleSets)
{
    LONG count = 0;
    ASSERT_EQ(S_OK, info->GetTitleCount(&count));
    EXPECT_EQ(3, count);
    ASSERT_EQ(S_OK, info->GetTitleSetCount(&count));
    EXPECT_EQ(2, count);
    LONG sets = 0, side = 0, regions = 0;
    ASSERT_EQ(S_OK, info->GetVolumeInfo(&sets, &side, &regions));
    EXPECT_EQ(2, sets);
    // Each row is the title set and the place within it, both counted from 1, while the title
    // index passed in counts from 0. Titles 0 and 1 share set 1, and title 2 is alone in set 2.
    const LONG locations[][2] = {{1, 1}, {1, 2}, {2, 1}};
    for (LONG title = 0; title < 3; ++title) {
        LONG set = 0, inSet = 0, angles = 0, chains = 0;
        ASSERT_EQ(S_OK, info->GetTitleLocation(title, &set, &inSet));
        EXPECT_EQ(locations[title][0], set);
        EXPECT_EQ(locations[title][1], inSet);
        ASSERT_EQ(S_OK, info->GetAngleCount(title, &angles));
        EXPECT_EQ(1, angles);
        ASSERT_EQ(S_OK, info->GetProgramChainCount(title, &chains));
        EXPECT_EQ(1, chains);
    }
    // Starts at -1 because 0 is the expected answer and an untouched value must not pass for it.
    LONG main = -1;
    ASSERT_EQ(S_OK, info->GetMainTitle(&main));
    EXPECT_EQ(0, main);
}

TEST_F(DvdTitleInformationTest, DurationsFollowTheChapterMarks)
{
    const auto& titles = DvdFixtureTitles();
    for (LONG title = 0; title < static_cast<LONG>(titles.size()); ++title) {
        SCOPED_TRACE(title);
        const auto& marks = titles[static_cast<size_t>(title)].chapterMarks;
        LONGLONG duration = 0;
        ASSERT_EQ(S_OK, info->GetTitleDuration(title, 0, &duration, 0));
        // The authored length is in seconds and the disc's in whole pictures, so one picture of
        // difference is allowed.
        EXPECT_NEAR(Seconds(titles[static_cast<size_t>(title)].seconds), duration, FRAME);
        LONG chapters = 0;
        ASSERT_EQ(S_OK, info->GetChapterCount(title, &chapters));
        ASSERT_EQ(static_cast<LONG>(marks.size()), chapters);
        LONGLONG sum = 0;
        for (LONG chapter = 0; chapter < chapters; ++chapter) {
            // A chapter ends at the next mark and the last one at the end of the title. With marks
            // at 0 and 4 in a title of 10 seconds, the chapters last 4 and 6 seconds.
            const double end = chapter + 1 < chapters ? marks[static_cast<size_t>(chapter) + 1]
                                                      : titles[static_cast<size_t>(title)].seconds;
            LONGLONG length = 0, start = -1;
            ASSERT_EQ(S_OK, info->GetChapterDuration(title, chapter, 0, &length));
            EXPECT_NEAR(Seconds(end - marks[static_cast<size_t>(chapter)]), length, FRAME);
            ASSERT_EQ(S_OK, info->GetChapterStart(title, chapter, 0, &start));
            // No tolerance here: each start must equal the sum of the lengths before it, so
            // chapters leave no gap and do not overlap, however the single lengths were rounded.
            EXPECT_EQ(sum, start);
            sum += length;
        }
        // The title is exactly its chapters.
        EXPECT_EQ(duration, sum);
    }
}

TEST_F(DvdTitleInformationTest, TitleSetsLastAsLongAsFfprobesPictures)
{
    // Each title set's VOB data holds its titles one after the other.
    const LONG titlesOfSet[][2] = {{0, 2}, {2, 3}};
    for (int set = 1; set <= 2; ++set) {
        SCOPED_TRACE(set);
        const std::string vob = VideoTs("VTS_0" + std::to_string(set) + "_1.VOB");
        // Counts the packets of the first video stream, one for each picture. The csv form without
        // a section name prints the bare number, which is what stoll needs.
        const std::string pictures = TestSupport::CommandOutput(
            "ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 " +
            TestSupport::Quoted(vob));
        ASSERT_FALSE(pictures.empty());
        LONGLONG sum = 0;
        // The table gives a first title and one past the last, so set 1 covers titles 0 and 1, and
        // set 2 covers title 2.
        for (LONG title = titlesOfSet[set - 1][0]; title < titlesOfSet[set - 1][1]; ++title) {
            LONGLONG duration = 0;
            ASSERT_EQ(S_OK, info->GetTitleDuration(title, 0, &duration, 0));
            sum += duration;
        }
        // Each picture lasts exactly one FRAME, so 500 pictures would have to give 200,000,000
        // units. The sum must match without any slack.
        EXPECT_EQ(std::stoll(pictures) * FRAME, sum);
    }
}

TEST_F(DvdTitleInformationTest, StreamsCarryTheirFormatsAndLanguages)
{
    // The sample size is zero for the compressed formats and has a value only for LPCM.
    struct Audio {
        LONG title, stream, format, language, bits;
    };
    const Audio audio[] = {
        {0, 0, TITLE_AUDIO_AC3, Language('e', 'n'), 0},
        {0, 1, TITLE_AUDIO_MPEG1, Language('f', 'r'), 0},
        {1, 1, TITLE_AUDIO_MPEG1, Language('f', 'r'), 0},
        {2, 0, TITLE_AUDIO_LPCM, Language('d', 'e'), 16},
    };
    for (const Audio& expected : audio) {
        SCOPED_TRACE(testing::Message() << expected.title << "/" << expected.stream);
        // Format and bits start at -1 so that a call which leaves them alone cannot match a row
        // that expects zero.
        LONG format = -1, channels = 0, rate = 0, bits = -1, language = 0;
        ASSERT_EQ(S_OK, info->GetAudioAttributes(expected.title, expected.stream, &format, &channels, &rate, &bits));
        EXPECT_EQ(expected.format, format);
        EXPECT_EQ(2, channels);
        EXPECT_EQ(48000, rate);
        EXPECT_EQ(expected.bits, bits);
        ASSERT_EQ(S_OK, info->GetAudioLanguage(expected.title, expected.stream, &language));
        EXPECT_EQ(expected.language, language);
    }
    // Title 2 has one audio stream and no subpictures, which is why the range test can use its
    // audio stream 1 and subpicture stream 0 as the first invalid ones.
    const LONG audioCounts[] = {2, 2, 1};
    const LONG subpictureCounts[] = {2, 2, 0};
    for (LONG title = 0; title < 3; ++title) {
        LONG count = -1;
        ASSERT_EQ(S_OK, info->GetAudioStreamCount(title, &count));
        EXPECT_EQ(audioCounts[title], count);
        ASSERT_EQ(S_OK, info->GetSubpictureStreamCount(title, &count));
        EXPECT_EQ(subpictureCounts[title], count);
    }
    const LONG subpictureLanguages[] = {Language('e', 'n'), Language('d', 'e')};
    for (LONG stream = 0; stream < 2; ++stream) {
        LONG mode = -1, type = -1, extension = -1, number = -1, language = 0;
        ASSERT_EQ(S_OK, info->GetSubpictureAttributes(0, stream, &mode, &type, &extension, &number));
        EXPECT_EQ(0, mode);
        EXPECT_EQ(1, type);
        // DVD subpicture streams are numbered from 0x20, so stream 1 must report 0x21.
        EXPECT_EQ(0x20 + stream, number);
        ASSERT_EQ(S_OK, info->GetSubpictureLanguage(0, stream, &language));
        EXPECT_EQ(subpictureLanguages[stream], language);
    }
}

TEST_F(DvdTitleInformationTest, VideoAttributesOfEachTitleSet)
{
    // The picture shape belongs to the title set, so titles 0 and 1 agree and title 2 differs.
    const LONG aspects[][2] = {{4, 3}, {4, 3}, {16, 9}};
    for (LONG title = 0; title < 3; ++title) {
        LONG width = 0, height = 0, x = 0, y = 0, rate = 0, mpeg = 0, pal = 0, letterbox = -1;
        ASSERT_EQ(S_OK, info->GetVideoAttributes(title, &width, &height, &x, &y, &rate, &mpeg, &pal, &letterbox));
        EXPECT_EQ(TestSupport::DVD_WIDTH, width);
        EXPECT_EQ(TestSupport::DVD_HEIGHT, height);
        EXPECT_EQ(aspects[title][0], x);
        EXPECT_EQ(aspects[title][1], y);
        // The rate is in thousandths of a picture a second, so 25 pictures read as 25000.
        EXPECT_EQ(25000, rate);
        EXPECT_EQ(2, mpeg);
        EXPECT_EQ(1, pal);
    }
}

TEST_F(DvdTitleInformationTest, OutOfRangeArgumentsAreRefused)
{
    LONGLONG duration = 0;
    LONG value = 0;
    // Valid titles are 0 to 2, so 3 is the first one past the end. Title 0 has three chapters,
    // which makes chapter 3 the same kind of edge. A title of -1 is refused, although -1 is
    // accepted as a chapter number below.
    EXPECT_EQ(E_INVALIDARG, info->GetTitleDuration(3, 0, &duration, 0));
    EXPECT_EQ(E_INVALIDARG, info->GetTitleDuration(-1, 0, &duration, 0));
    EXPECT_EQ(E_INVALIDARG, info->GetChapterDuration(0, 3, 0, &duration));
    EXPECT_EQ(E_INVALIDARG, info->GetAudioLanguage(2, 1, &value));
    EXPECT_EQ(E_INVALIDARG, info->GetSubpictureLanguage(2, 0, &value));
    EXPECT_EQ(E_INVALIDARG, info->GetChapterCount(3, &value));
    EXPECT_EQ(E_POINTER, info->GetTitleCount(nullptr));
    EXPECT_EQ(E_NOTIMPL, info->Reserved6());
    EXPECT_EQ(E_INVALIDARG, selection->SelectTitle(3));
    EXPECT_EQ(E_INVALIDARG, selection->SelectChapter(0, 3));
    // A whole-title chapter number reads as the title.
    ASSERT_EQ(S_OK, info->GetChapterDuration(0, -1, 0, &duration));
    LONGLONG title = 0;
    ASSERT_EQ(S_OK, info->GetTitleDuration(0, 0, &title, 0));
    EXPECT_EQ(title, duration);
}

TEST_F(DvdTitleInformationTest, SelectionIsNotedUntilApplied)
{
    // Both start at values the first check does not expect, so GetSelection has to write them.
    // After Load alone the selection is title 0 as a whole, which is chapter -1.
    LONG title = -1, chapter = 0;
    ASSERT_EQ(S_OK, info->GetSelection(&title, &chapter));
    EXPECT_EQ(0, title);
    EXPECT_EQ(-1, chapter);
    ASSERT_EQ(S_OK, selection->SelectTitle(2));
    // SelectChapter names its title as well, so one call is enough to move to a chapter of another
    // title.
    ASSERT_EQ(S_OK, selection->SelectChapter(2, 1));
    ASSERT_EQ(S_OK, info->GetSelection(&title, &chapter));
    EXPECT_EQ(2, title);
    EXPECT_EQ(1, chapter);
    // No pins until the selection is applied.
    ComPtr<IEnumPins> pins;
    ASSERT_EQ(S_OK, source->EnumPins(&pins));
    IPin* pin = nullptr;
    // S_FALSE means fewer pins came back than were asked for, and with one asked for the list is
    // empty.
    EXPECT_EQ(S_FALSE, pins->Next(1, &pin, nullptr));
}

// Adds no Load of its own, so each test starts with an empty source and picks the path itself.
class DvdLoadPathTest : public DvdSourceTest {};

TEST_F(DvdLoadPathTest, AcceptsIfoPathsInsideTheDiscFolderOnly)
{
    struct Case {
        const char* name;
        std::string path;
        HRESULT expected;
    };
    // The folder decides, not the file: an IFO name the disc does not have still loads. A path of
    // the wrong kind gives ERROR_BAD_PATHNAME and a folder that does not exist gives
    // ERROR_PATH_NOT_FOUND, so a caller can tell the two apart.
    const Case cases[] = {
        {"manager", VideoTs("VIDEO_TS.IFO"), S_OK},
        {"title set", VideoTs("VTS_02_0.IFO"), S_OK},
        {"missing VTS_01_1.IFO", VideoTs("VTS_01_1.IFO"), S_OK},
        {"lower-case extension", VideoTs("vts_01_1.ifo"), S_OK},
        // The DVD source's fallbacks append a backslash and the name.
        {"folder fallback", VideoTs() + "\\VTS_01_1.IFO", S_OK},
        {"root fallback", root + "\\VIDEO_TS\\VTS_01_1.IFO", S_OK},
        {"VIDEO_TS folder", VideoTs(), HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME)},
        {"disc root", root, HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME)},
        {"IFO beside VIDEO_TS", root + "/VTS_01_1.IFO", HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME)},
        {"VOB", VideoTs("VTS_01_1.VOB"), HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME)},
        {"no such folder", root + "/absent/VIDEO_TS/VIDEO_TS.IFO", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own source, so the result cannot depend on what an earlier case
        // loaded.
        ComPtr<IBaseFilter> fresh;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxDvdPlusSource, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         fresh.ReleaseAndGetVoidAddressOf()));
        ComPtr<IFileSourceFilter> load;
        ASSERT_EQ(S_OK, fresh.As(IID_IFileSourceFilter, &load));
        const std::u16string wide(c.path.begin(), c.path.end());
        EXPECT_EQ(c.expected, load->Load(wide.c_str(), nullptr));
    }
}

TEST_F(DvdLoadPathTest, NamesOnALowerCaseCopyMatchWithoutRegardToCase)
{
    // The disc is shared between tests, so renaming is done on a copy.
    TestSupport::TemporaryFolder copy("ravlo-dvd-lower-");
    ASSERT_TRUE(TestSupport::CopyDvdFixture(copy.Path().string()));
    const std::filesystem::path upper = copy.Path() / "VIDEO_TS";
    const std::filesystem::path lower = copy.Path() / "video_ts";
    for (const auto& entry : std::filesystem::directory_iterator(upper)) {
        std::string name = entry.path().filename().string();
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::filesystem::rename(entry.path(), upper / name);
    }
    // The folder is renamed last, since the loop above still builds its paths from the upper-case
    // name.
    std::filesystem::rename(upper, lower);
    // Asks for the upper-case name while the file on disk is now in lower case, so on a
    // case-sensitive file system only a search without regard to case can find it.
    ASSERT_EQ(S_OK, Load((lower / "VIDEO_TS.IFO").string()));
    LONG count = 0;
    ASSERT_EQ(S_OK, info->GetTitleCount(&count));
    EXPECT_EQ(3, count);
}

TEST_F(DvdLoadPathTest, FolderOfAnotherNameHoldingTheDiscFilesLoads)
{
    TestSupport::TemporaryFolder copy("ravlo-dvd-renamed-");
    ASSERT_TRUE(TestSupport::CopyDvdFixture(copy.Path().string()));
    // Neither the name nor the space in it resembles VIDEO_TS, so the folder has to be accepted
    // for the files it holds.
    const std::filesystem::path renamed = copy.Path() / "My Movie";
    std::filesystem::rename(copy.Path() / "VIDEO_TS", renamed);
    ASSERT_EQ(S_OK, Load((renamed / "VTS_01_1.IFO").string()));
    LONG count = 0;
    ASSERT_EQ(S_OK, info->GetTitleCount(&count));
    EXPECT_EQ(3, count);
}

// Broken discs: each fails with a clear result, at Load or when the
// selection is applied, and never hangs.
class DvdBrokenDiscTest : public DvdSourceTest {
protected:
    void SetUp() override
    {
        DvdSourceTest::SetUp();
        // Each test damages its own copy, which keeps the shared disc intact for the others.
        ASSERT_TRUE(TestSupport::CopyDvdFixture(copy.Path().string()));
    }
    std::filesystem::path File(const std::string& name) const { return copy.Path() / "VIDEO_TS" / name; }
    // Without truncate only the leading bytes change: the rest of the file stays as it was, and
    // the size too unless the new bytes reach past the end.
    void Overwrite(const std::string& name, const std::string& bytes, bool truncate)
    {
        const std::filesystem::path path = File(name);
        if (truncate)
            std::filesystem::resize_file(path, 0);
        // Opening for reading as well as writing keeps the present content. With out alone the
        // stream would empty the file, and a partial overwrite would become a truncation.
        std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(0);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    HRESULT LoadCopy() { return Load(File("VIDEO_TS.IFO").string()); }

    TestSupport::TemporaryFolder copy{"ravlo-dvd-broken-"};
};

TEST_F(DvdBrokenDiscTest, GarbageOrTruncatedManagerFailsLoad)
{
    // The backup copies stand in for a damaged IFO: both go.
    Overwrite("VIDEO_TS.IFO", std::string(3000, '\x5a'), false);
    Overwrite("VIDEO_TS.BUP", std::string(3000, '\x5a'), false);
    EXPECT_EQ(VFW_E_INVALID_FILE_FORMAT, LoadCopy());

    // 100 bytes are less than one sector of 2048, so no sector can be read whole. The backup is
    // cut too, or it could serve in place of the IFO.
    std::filesystem::resize_file(File("VIDEO_TS.IFO"), 100);
    std::filesystem::resize_file(File("VIDEO_TS.BUP"), 100);
    EXPECT_EQ(VFW_E_INVALID_FILE_FORMAT, LoadCopy());
}

TEST_F(DvdBrokenDiscTest, GarbageTitleSetTablesFailLoad)
{
    // The manager stays intact, so the failure has to come from the title set's own tables. It
    // shows that Load reads these at once and does not wait for a title of that set to be
    // selected.
    Overwrite("VTS_02_0.IFO", std::string(4096, '\x01'), false);
    Overwrite("VTS_02_0.BUP", std::string(4096, '\x01'), false);
    EXPECT_EQ(VFW_E_INVALID_FILE_FORMAT, LoadCopy());
}

TEST_F(DvdBrokenDiscTest, DamagedIfoIsReadFromItsBackup)
{
    // Here the BUP is left alone, and the right chapter count shows that the title set's tables
    // were still found.
    Overwrite("VTS_01_0.IFO", std::string(4096, '\x01'), false);
    ASSERT_EQ(S_OK, LoadCopy());
    LONG chapters = 0;
    ASSERT_EQ(S_OK, info->GetChapterCount(0, &chapters));
    EXPECT_EQ(3, chapters);
}

TEST_F(DvdBrokenDiscTest, MissingVobFailsTheSelection)
{
    std::filesystem::remove(File("VTS_02_1.VOB"));
    // Load and SelectTitle both succeed without the VOB. The missing file shows up only when
    // ApplySelection needs the title's data.
    ASSERT_EQ(S_OK, LoadCopy());
    ASSERT_EQ(S_OK, selection->SelectTitle(2));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), selection->ApplySelection());
    // The other title set still plays.
    ASSERT_EQ(S_OK, selection->SelectTitle(0));
    EXPECT_EQ(S_OK, selection->ApplySelection());
}

TEST_F(DvdBrokenDiscTest, TruncatedVobFailsTheSelection)
{
    // Leaves 64 sectors of 2048 bytes, 131,072 in all. Title 0 lies in this set and is selected
    // after Load, so the test needs no SelectTitle.
    std::filesystem::resize_file(File("VTS_01_1.VOB"), 64 * 2048);
    ASSERT_EQ(S_OK, LoadCopy());
    EXPECT_EQ(VFW_E_INVALID_FILE_FORMAT, selection->ApplySelection());
}

TEST_F(DvdBrokenDiscTest, InterleavedAngleBlockIsRefused)
{
    // Title 2's first cell becomes the first cell of an interleaved angle block.
    for (const char* name : {"VTS_02_0.IFO", "VTS_02_0.BUP"}) {
        // The IFO and its backup get the same change, so the outcome is the same whichever of them
        // is read.
        std::fstream io(File(name), std::ios::in | std::ios::out | std::ios::binary);
        // Reads a number stored with its high byte first, as DVD tables are: the bytes 01 02 give
        // 258. It moves the stream's position each time.
        const auto big = [&](std::streamoff at, int bytes) {
            io.seekg(at);
            uint32_t value = 0;
            for (int i = 0; i < bytes; ++i)
                value = (value << 8) | static_cast<uint8_t>(io.get());
            return value;
        };
        // Follows three pointers to the first cell. The header holds the table's sector, the
        // table's first entry holds the chain's offset from the table, and the chain holds its
        // cell list's offset from the chain. With sector 3 the table is at 6144, and an entry of
        // 16 puts the chain at 6160.
        const std::streamoff chains = std::streamoff{big(0xCC, 4)} * 2048;
        const std::streamoff chain = chains + big(chains + 8 + 4, 4);
        const std::streamoff cell = chain + big(chain + 0xE8, 2);
        // The bits are added to the byte already there, so the cell's other flags survive. 0x40
        // makes it the first cell of a block, 0x10 makes that an angle block and 0x04 marks it as
        // interleaved.
        const auto mode = static_cast<char>(big(cell, 1) | 0x40 | 0x10 | 0x04);
        // Reading has moved the position past the cell, and a file stream needs a seek between
        // reading and writing in any case.
        io.seekp(cell);
        io.write(&mode, 1);
    }
    ASSERT_EQ(S_OK, LoadCopy());
    ASSERT_EQ(S_OK, selection->SelectTitle(2));
    // The selection is refused as not implemented, which sets this disc apart from a damaged one.
    EXPECT_EQ(E_NOTIMPL, selection->ApplySelection());
    // Chapter 0 of title 0 stops short of nothing interleaved and still plays.
    ASSERT_EQ(S_OK, selection->SelectChapter(0, 0));
    EXPECT_EQ(S_OK, selection->ApplySelection());
}

TEST_F(DvdBrokenDiscTest, ScrambledSectorsAreRefused)
{
    // Mark every PES header of the title's first packs as CSS-scrambled.
    const std::filesystem::path vob = File("VTS_02_1.VOB");
    std::fstream io(vob, std::ios::in | std::ios::out | std::ios::binary);
    std::string pack(2048, '\0');
    // Changes the first 16 sectors, one pack of 2048 bytes each, and writes every pack back to
    // where it was read.
    for (int sector = 0; sector < 16; ++sector) {
        io.seekg(sector * 2048);
        io.read(pack.data(), 2048);
        // The search starts behind the 14-byte pack header and stops while the flags byte is still
        // inside the pack. Padding (0xBE) and private stream 2 (0xBF) are passed over because
        // their packets have no such byte. Its top bits must be 10, and 0x10 then sets the
        // scrambling field, so 0x81 becomes 0x91. The start code is built with an explicit length
        // because its zero bytes would end a plain literal.
        for (size_t at = 14; at + 9 < pack.size(); ++at)
            if (pack.compare(at, 3, std::string("\0\0\1", 3)) == 0 &&
                static_cast<unsigned char>(pack[at + 3]) >= 0xBD && (pack[at + 6] & 0xC0) == 0x80 &&
                static_cast<unsigned char>(pack[at + 3]) != 0xBE && static_cast<unsigned char>(pack[at + 3]) != 0xBF)
                pack[at + 6] = static_cast<char>(pack[at + 6] | 0x10);
        // Reading left the position at the next sector, so it has to go back before the write.
        io.seekp(sector * 2048);
        io.write(pack.data(), 2048);
    }
    // Closing flushes the changed sectors, so the source reads them from the file and not the old
    // content.
    io.close();
    ASSERT_EQ(S_OK, LoadCopy());
    ASSERT_EQ(S_OK, selection->SelectTitle(2));
    // Scrambled data has a result of its own, apart from the invalid format that a truncated VOB
    // gives.
    EXPECT_EQ(E_ACCESSDENIED, selection->ApplySelection());
}

} // namespace
} // namespace DvdTest
