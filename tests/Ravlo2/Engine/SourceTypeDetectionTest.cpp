// Source type detection on real files and folders made here: extension
// rules, the file reader's content sniffing (fixtures from the ffmpeg tool,
// their container confirmed by ffprobe), DVD-Video, DVD-VR and audio-CD
// folders, and the limits of the 260-character buffers.

#include "Ravlo2/Engine/Sources/SourceTypeDetection.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/Win32/CodePageText.h"
#include "tests/Support/CommandOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Detect puts this value in the type before each call. A test that reads it back knows that
// GetFileMediaType never wrote the type, which is a different answer from GUID_NULL, the value
// written when a name is refused or a file's content is not recognised.
constexpr GUID Untouched = {0x0BADF00D, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

// The line ends are removed so that the output can be compared directly with a plain word such as
// "avi".
std::string RunCommand(const std::string& command)
{
    return TestSupport::WithoutTrailingLineEnds(TestSupport::CommandOutput(command));
}

void Touch(const fs::path& path, const std::string& content = "x")
{
    // Creating the parents lets a test name a file like "VIDEO_TS/VIDEO_TS.IFO" without making the
    // subfolder first. The temporary stream closes at the end of its statement, so the file is
    // complete when Touch returns.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

struct Detection {
    HRESULT hr;
    GUID type;
    std::u16string out;
};

// Calls the detection with an output buffer of exactly outChars characters. With 0 it passes a
// null buffer, and the result's out text stays empty.
Detection Detect(const std::u16string& path, UINT outChars = MAX_PATH)
{
    // The '#' filling makes unwritten characters visible. The string keeps its own terminator
    // behind the last character, so reading it back ends properly even if the call wrote nothing:
    // outChars 1 then gives "#".
    std::u16string buffer(outChars ? outChars : 1, u'#');
    Detection result = {E_UNEXPECTED, Untouched, {}};
    result.hr = GetFileMediaType(path.c_str(), outChars ? buffer.data() : nullptr, &result.type, outChars);
    if (outChars)
        result.out = buffer.c_str();
    return result;
}

Detection Detect(const fs::path& path, UINT outChars = MAX_PATH) { return Detect(Utf8ToUtf16(path.string()), outChars); }

// The suite shares one temporary root. Below it, "media" holds the encoded clips that several
// tests use, and each test gets a folder named after itself, so the files of one test can't be
// probed by another.
class SourceTypeDetectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/ravlo-srctype-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root = pattern;
        fs::create_directories(root / "media");
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        folder = root / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(folder);
    }
    void TearDown() override { CoUninitialize(); }

    // A small media file made by the ffmpeg tool with the given output options, once per process.
    static fs::path Media(const char* name, const char* options, bool video = true)
    {
        // The name alone is the key of this cache: a second call with the same name returns the
        // existing file even if its options differ. New fixtures therefore need new names.
        const fs::path file = root / "media" / name;
        if (!fs::exists(file)) {
            std::string command = "ffmpeg -v error -y ";
            if (video)
                command += "-f lavfi -i testsrc=size=64x48:rate=25 ";
            // Both generated inputs are endless, so "-t 0.4" as an output option ends the file. At
            // 25 pictures a second that makes about 10 pictures.
            command += "-f lavfi -i sine=frequency=440:sample_rate=22050 -t 0.4 ";
            command += std::string(options) + " '" + file.string() + "'";
            // EXPECT is used because ASSERT returns without a value and does not compile in a
            // function that returns a path.
            EXPECT_EQ(0, std::system(command.c_str())) << command;
        }
        return file;
    }
    static fs::path AviClip() { return Media("clip.avi", "-c:v mpeg4 -c:a libmp3lame"); }

    // Asks ffprobe for the bare format name, without key or section lines, as a reading that does
    // not depend on the code under test.
    static std::string ContainerOf(const fs::path& file)
    {
        return RunCommand("ffprobe -v error -show_entries format=format_name -of default=nw=1:nk=1 '" + file.string() + "'");
    }
    // The folder as the detection writes it back: with one trailing separator.
    std::u16string FolderText(const fs::path& path) const { return Utf8ToUtf16(path.string() + "/"); }

    static inline fs::path root;
    fs::path folder;
};

TEST_F(SourceTypeDetectionTest, ExtensionRulesNeedNoFile)
{
    struct Case {
        const char* name;
        HRESULT hr;
        GUID type;
    };
    // The rows fix which parts of a name depend on case. Extensions match in either case, and so
    // does the VTS_ stem, but VIDEO_TS and VR_MANGR count only in upper case: "VIDEO_TS.ifo" is
    // accepted and "video_ts.ifo" fails with the type set to GUID_NULL. Probing a folder is more
    // lenient, as FolderProbesInOrderAndInBothCases shows.
    const Case cases[] = {
        {"clip.Mp4", S_OK, GUID_FileTypeMP4},
        {"clip.MP4", S_OK, GUID_FileTypeMP4},
        {"song.m4a", S_OK, GUID_FileTypeMP4},
        {"phone.3gp", S_OK, GUID_FileTypeMP4},
        {"phone.3G2", S_OK, GUID_FileTypeMP4},
        {"movie.flv", S_OK, GUID_FileTypeFLV},
        {"Track05.cda", S_OK, GUID_SourceTypeAudioCD},
        {"broadcast.ts", S_OK, MEDIASUBTYPE_MPEG2_TRANSPORT},
        {"VTS_01_1.VOB", S_OK, MEDIASUBTYPE_MPEG2_PROGRAM},
        {"VTS_01_1.IFO", S_OK, GUID_SourceTypeDVDVideo},
        {"vts_01_1.ifo", S_OK, GUID_SourceTypeDVDVideo},
        {"VIDEO_TS.IFO", S_OK, GUID_SourceTypeDVDVideo},
        {"VIDEO_TS.ifo", S_OK, GUID_SourceTypeDVDVideo},
        {"VR_MANGR.IFO", S_OK, GUID_SourceTypeDVDVR},
        {"video_ts.ifo", E_FAIL, GUID_NULL},
        {"vr_mangr.ifo", E_FAIL, GUID_NULL},
        {"other.IFO", E_FAIL, GUID_NULL},
    };
    for (const Case& c : cases) {
        // None of these files exists: the name alone decides.
        const fs::path path = folder / c.name;
        const Detection d = Detect(path);
        EXPECT_EQ(c.hr, d.hr) << c.name;
        EXPECT_EQ(c.type, d.type) << c.name;
        // The path comes back unchanged, also in the rows that fail.
        EXPECT_EQ(Utf8ToUtf16(path.string()), d.out) << c.name;
    }
    // A transport stream named .ts is never opened, even when it is no stream at all.
    Touch(folder / "garbage.TS", "not a stream");
    EXPECT_EQ(MEDIASUBTYPE_MPEG2_TRANSPORT, Detect(folder / "garbage.TS").type);
}

TEST_F(SourceTypeDetectionTest, ContentSniffedThroughTheFileReader)
{
    struct Case {
        fs::path file;
        const char* container;
        GUID type;
    };
    // The names keep the extension rules out of the way: a transport stream called .ts or an FLV
    // file called .flv would be decided by name, so they are called .m2t and .dat here. ffprobe
    // reports MPEG layer 2 sound under the format name "mp3".
    const Case cases[] = {
        {AviClip(), "avi", MEDIASUBTYPE_Avi},
        {Media("clip.mpg", "-c:v mpeg1video -c:a mp2 -f mpeg"), "mpeg", MEDIASUBTYPE_MPEG1System},
        {Media("clip.m2t", "-c:v mpeg2video -c:a mp2 -f mpegts"), "mpegts", MEDIASUBTYPE_MPEG2_TRANSPORT},
        {Media("clip.wmv", "-c:v wmv2 -c:a wmav2 -f asf"), "asf", MEDIASUBTYPE_Asf},
        {Media("tone.wav", "-c:a pcm_s16le", false), "wav", MEDIASUBTYPE_WAVE},
        {Media("tone.mp2", "-c:a mp2 -f mp2", false), "mp3", MEDIASUBTYPE_MPEG1Audio},
        // The reader names no subtype for FLV content: only its extension tells.
        {Media("clip.dat", "-c:v flv1 -c:a libmp3lame -f flv"), "flv", GUID_NULL},
    };
    for (const Case& c : cases) {
        // Checking the fixture first separates a badly made file from a wrong detection.
        EXPECT_EQ(c.container, ContainerOf(c.file)) << c.file;
        const Detection d = Detect(c.file);
        EXPECT_EQ(S_OK, d.hr) << c.file;
        EXPECT_EQ(c.type, d.type) << c.file;
    }
    // The content decides, not a misleading name.
    fs::copy_file(AviClip(), folder / "renamed.mpg");
    EXPECT_EQ(MEDIASUBTYPE_Avi, Detect(folder / "renamed.mpg").type);
    // A readable file of one repeated byte succeeds with GUID_NULL, while a missing file fails
    // with GUID_NULL. The type alone can't tell the two apart; the HRESULT does.
    Touch(folder / "noise", std::string(4096, '\x5A'));
    const Detection noise = Detect(folder / "noise");
    EXPECT_EQ(S_OK, noise.hr);
    EXPECT_EQ(GUID_NULL, noise.type);
    const Detection missing = Detect(folder / "missing.avi");
    EXPECT_TRUE(FAILED(missing.hr));
    EXPECT_EQ(GUID_NULL, missing.type);
}

TEST_F(SourceTypeDetectionTest, FolderProbesInOrderAndInBothCases)
{
    // The found name is the spelling that was probed, not the one on disk: a file "vr_mangr.ifo"
    // is reported as "VR_MANGR.IFO", and "TRACK01.CDA" as "Track01.cda".
    struct Case {
        const char* what;
        std::vector<const char*> files;
        GUID type;
        const char* found;
    };
    // The last two rows put the files of two kinds of disc in one folder, which fixes the order of
    // the probes: DVD-VR wins over DVD-Video, and an audio CD track wins over a VIDEO_TS
    // subfolder.
    const Case cases[] = {
        {"DVD-VR", {"VR_MANGR.IFO"}, GUID_SourceTypeDVDVR, "VR_MANGR.IFO"},
        {"DVD-VR lower case", {"vr_mangr.ifo"}, GUID_SourceTypeDVDVR, "VR_MANGR.IFO"},
        {"audio CD", {"Track01.cda", "Track02.cda"}, GUID_SourceTypeAudioCD, "Track01.cda"},
        {"audio CD upper case", {"TRACK01.CDA"}, GUID_SourceTypeAudioCD, "Track01.cda"},
        {"DVD-Video", {"VIDEO_TS.IFO", "VTS_01_0.IFO"}, GUID_SourceTypeDVDVideo, "VIDEO_TS.IFO"},
        {"DVD-Video lower case", {"video_ts.ifo"}, GUID_SourceTypeDVDVideo, "VIDEO_TS.IFO"},
        {"title set only", {"VTS_07_0.IFO", "VTS_09_0.IFO"}, GUID_SourceTypeDVDVideo, "VTS_07_0.IFO"},
        {"last title set", {"VTS_99_0.IFO"}, GUID_SourceTypeDVDVideo, "VTS_99_0.IFO"},
        {"DVD-VR before DVD-Video", {"VIDEO_TS.IFO", "VR_MANGR.IFO"}, GUID_SourceTypeDVDVR, "VR_MANGR.IFO"},
        {"audio CD before a VIDEO_TS subfolder", {"Track01.cda", "VIDEO_TS/VIDEO_TS.IFO"}, GUID_SourceTypeAudioCD,
         "Track01.cda"},
    };
    for (const Case& c : cases) {
        // The label doubles as the folder name, so labels must stay distinct or the files of two
        // rows would mix.
        const fs::path disc = folder / c.what;
        for (const char* file : c.files)
            Touch(disc / file);
        const Detection d = Detect(disc);
        EXPECT_EQ(S_OK, d.hr) << c.what;
        EXPECT_EQ(c.type, d.type) << c.what;
        EXPECT_EQ(FolderText(disc) + Utf8ToUtf16(c.found), d.out) << c.what;
    }
}

TEST_F(SourceTypeDetectionTest, VideoTsSubfolder)
{
    // Nothing lies in the disc folder itself, so the probe has to go on into VIDEO_TS, and the
    // returned path must contain that subfolder.
    const fs::path disc = folder / "disc";
    Touch(disc / "VIDEO_TS" / "VTS_03_0.IFO");
    Touch(disc / "VIDEO_TS" / "VTS_03_1.VOB");
    Detection d = Detect(disc);
    EXPECT_EQ(S_OK, d.hr);
    EXPECT_EQ(GUID_SourceTypeDVDVideo, d.type);
    EXPECT_EQ(FolderText(disc) + u"VIDEO_TS/VTS_03_0.IFO", d.out);
    // A folder given with its separator gets no second one.
    d = Detect(Utf8ToUtf16(disc.string() + "/"));
    EXPECT_EQ(FolderText(disc) + u"VIDEO_TS/VTS_03_0.IFO", d.out);

    // Folder and file are both in lower case on disk, but the result spells both in upper case.
    const fs::path lower = folder / "lower";
    Touch(lower / "video_ts" / "video_ts.ifo");
    d = Detect(lower);
    EXPECT_EQ(GUID_SourceTypeDVDVideo, d.type);
    EXPECT_EQ(FolderText(lower) + u"VIDEO_TS/VIDEO_TS.IFO", d.out);
}

TEST_F(SourceTypeDetectionTest, DriveRootFolder)
{
    const fs::path drive = folder / "driveE";
    Touch(drive / "VIDEO_TS" / "VTS_03_0.IFO");
    // The variable maps drive E: to the test's folder. It must be set before the detection and is
    // removed right after it, so that later tests don't see the drive.
    setenv("RAVLO_DRIVE_E", drive.c_str(), 1);
    // The string type is spelled out because a bare u"" literal converts equally well to
    // std::u16string and to fs::path, which makes the call ambiguous.
    const Detection d = Detect(std::u16string(u"E:\\"));
    unsetenv("RAVLO_DRIVE_E");
    EXPECT_EQ(S_OK, d.hr);
    EXPECT_EQ(GUID_SourceTypeDVDVideo, d.type);
    // The backslash of the root already counts as the separator, so none is added after it.
    EXPECT_EQ(u"E:\\VIDEO_TS/VTS_03_0.IFO", d.out);
}

TEST_F(SourceTypeDetectionTest, FoldersWithoutStructureFiles)
{
    const fs::path empty = folder / "empty";
    fs::create_directories(empty);
    Detection d = Detect(empty);
    // A folder without structure files is a success that leaves the type unwritten. A caller must
    // give the type a known value beforehand to notice this case.
    EXPECT_EQ(S_OK, d.hr);
    EXPECT_EQ(Untouched, d.type);
    // The text still ends in the subfolder, because that was the last place probed.
    EXPECT_EQ(FolderText(empty) + u"VIDEO_TS/", d.out);

    // Title set 0 is never probed; a folder of the probed name is no file.
    const fs::path odd = folder / "odd";
    Touch(odd / "VTS_00_0.IFO");
    Touch(odd / "VTS_100_0.IFO");
    fs::create_directories(odd / "VR_MANGR.IFO");
    fs::create_directories(odd / "VIDEO_TS" / "VIDEO_TS.IFO");
    d = Detect(odd);
    EXPECT_EQ(S_OK, d.hr);
    EXPECT_EQ(Untouched, d.type);
}

TEST_F(SourceTypeDetectionTest, OutPathIsCutAndTerminated)
{
    const fs::path disc = folder / "disc";
    Touch(disc / "VR_MANGR.IFO");
    // Eight characters hold seven of the path and the terminator. The type is still found, so the
    // size of the caller's buffer does not limit the probing.
    const Detection cut = Detect(disc, 8);
    EXPECT_EQ(GUID_SourceTypeDVDVR, cut.type);
    EXPECT_EQ(Utf8ToUtf16(disc.string()).substr(0, 7), cut.out);
    // One character holds only the terminator, so nothing is written.
    EXPECT_EQ(u"#", Detect(disc, 1).out);
    const Detection none = Detect(disc, 0);
    EXPECT_EQ(GUID_SourceTypeDVDVR, none.type);
}

TEST_F(SourceTypeDetectionTest, BadArguments)
{
    GUID type = Untouched;
    WCHAR out[8];
    // A null path or a null type gives E_POINTER, and an empty path gives E_FAIL. A null output
    // buffer with size 0 is allowed, as OutPathIsCutAndTerminated shows.
    EXPECT_EQ(E_POINTER, GetFileMediaType(nullptr, out, &type, 8));
    EXPECT_EQ(E_POINTER, GetFileMediaType(u"x.avi", out, nullptr, 8));
    EXPECT_EQ(E_FAIL, GetFileMediaType(u"", out, &type, 8));
}

// A path of exactly the given length below the test folder, from components
// of at most 200 characters.
fs::path PathOfLength(const fs::path& base, size_t length)
{
    std::string path = base.string();
    // Each round needs room for a slash and one character. With a base of 50 and a length of 300,
    // the rounds add 1 + 200 and 1 + 48. With a length of 252 the first round reaches 251 and the
    // loop stops one short, which is why the callers assert the length they got.
    while (path.size() + 1 < length) {
        const size_t part = std::min<size_t>(200, length - path.size() - 1);
        path += "/" + std::string(part, 'd');
    }
    return path;
}

TEST_F(SourceTypeDetectionTest, ProbePathsOf259And260Characters)
{
    // folder + "/" + "VR_MANGR.IFO" of exactly 259 characters is probed.
    const fs::path fits = PathOfLength(folder / "a", 259 - 13);
    Touch(fits / "VR_MANGR.IFO");
    ASSERT_EQ(259u, (fits / "VR_MANGR.IFO").string().size());
    Detection d = Detect(fits);
    EXPECT_EQ(GUID_SourceTypeDVDVR, d.type);
    EXPECT_EQ(FolderText(fits) + u"VR_MANGR.IFO", d.out);

    // One character more and the probe does not fit: nothing is found, and no shorter name is probed instead.
    const fs::path tooLong = PathOfLength(folder / "b", 260 - 13);
    Touch(tooLong / "VR_MANGR.IFO");
    // This is the name that a probe path cut to 259 characters would have. If the code truncated
    // instead of giving up, it would find this file and report DVD-VR.
    Touch(tooLong / "VR_MANGR.IF");
    ASSERT_EQ(260u, (tooLong / "VR_MANGR.IFO").string().size());
    d = Detect(tooLong);
    EXPECT_EQ(S_OK, d.hr);
    EXPECT_EQ(Untouched, d.type);
    // The folder has 247 characters, so "/VIDEO_TS/" still fits with 257.
    EXPECT_EQ(FolderText(tooLong) + u"VIDEO_TS/", d.out);
}

TEST_F(SourceTypeDetectionTest, FolderPathsOf259And260Characters)
{
    // With 258 characters the folder and its separator just fit in 259; the longer ones don't.
    // None of them leaves room for a structure file's name, so the VR_MANGR.IFO inside must not be
    // found.
    for (size_t length : {258u, 259u, 260u, 300u}) {
        const fs::path long_ = PathOfLength(folder / std::to_string(length), length);
        ASSERT_EQ(length, long_.string().size());
        Touch(long_ / "VR_MANGR.IFO");
        const Detection d = Detect(long_);
        EXPECT_EQ(S_OK, d.hr) << length;
        EXPECT_EQ(Untouched, d.type) << length;
        // The folder text is held in MAX_PATH characters.
        EXPECT_LE(d.out.size(), 259u) << length;
        EXPECT_EQ(Utf8ToUtf16(long_.string()).substr(0, std::min<size_t>(length, 259)),
                  d.out.substr(0, std::min<size_t>(length, 259)))
            << length;
    }
    // A file path of any length is told by its extension.
    for (size_t length : {259u, 260u, 400u}) {
        // The last four characters are kept for ".M4A".
        const fs::path file = PathOfLength(folder / ("f" + std::to_string(length)), length - 4).string() + ".M4A";
        ASSERT_EQ(length, file.string().size());
        const Detection d = Detect(file);
        EXPECT_EQ(GUID_FileTypeMP4, d.type) << length;
        // The 400-character path is returned cut to 259 characters, yet its type is right: the
        // extension is read from the whole path and not from the cut text.
        EXPECT_EQ(std::min<size_t>(length, 259), d.out.size()) << length;
    }
}

TEST_F(SourceTypeDetectionTest, NonAsciiPaths)
{
    const fs::path disc = folder / "Fötter-日本-Ωμέγα";
    Touch(disc / "Track01.cda");
    Detection d = Detect(disc);
    EXPECT_EQ(GUID_SourceTypeAudioCD, d.type);
    EXPECT_EQ(FolderText(disc) + u"Track01.cda", d.out);

    EXPECT_EQ(GUID_FileTypeMP4, Detect(folder / "Müsik-音楽.M4A").type);
    const fs::path video = folder / "Vidéo-ü.bin";
    fs::copy_file(AviClip(), video);
    EXPECT_EQ(MEDIASUBTYPE_Avi, Detect(video).type);

    // The limit counts the bytes of the 8-bit text: 2-byte characters reach it sooner.
    std::string path = (folder / "w").string() + "/";
    // Each "é" is two bytes in UTF-8 and one unit in UTF-16. The loop stops when another one would
    // push the path and the 13 bytes of "/VR_MANGR.IFO" over 259.
    while (path.size() + 2 + 13 <= 259)
        path += "é";
    const fs::path wide = path;
    Touch(wide / "VR_MANGR.IFO");
    ASSERT_LT(Utf8ToUtf16(path).size() + 13, 259u);
    d = Detect(wide);
    EXPECT_EQ(GUID_SourceTypeDVDVR, d.type);
    path += "éé";
    const fs::path wider = path;
    Touch(wider / "VR_MANGR.IFO");
    // The two assertions together prove the point: the probe path is too long in bytes but still
    // short enough in UTF-16 units, so only a limit on bytes explains that nothing is found.
    ASSERT_GT(path.size() + 13, 259u);
    ASSERT_LT(Utf8ToUtf16(path).size() + 13, 259u);
    d = Detect(wider);
    EXPECT_EQ(Untouched, d.type);
}

TEST(FileApiTextTest, ConversionsFitOrFail)
{
    char narrow[8];
    EXPECT_EQ(S_OK, WideToFileApiText(narrow, 8, u"abcdefg"));
    EXPECT_STREQ("abcdefg", narrow);
    // Eight letters and the terminator need nine bytes. A conversion that doesn't fit leaves an
    // empty string, not the part that would fit.
    EXPECT_EQ(E_FAIL, WideToFileApiText(narrow, 8, u"abcdefgh"));
    EXPECT_STREQ("", narrow);
    EXPECT_EQ(S_OK, WideToFileApiText(narrow, 8, u"äöü"));
    EXPECT_STREQ("äöü", narrow);
    // The three letters take six bytes, so a buffer of six has no room for the terminator.
    EXPECT_EQ(E_FAIL, WideToFileApiText(narrow, 6, u"äöü"));
    EXPECT_EQ(E_FAIL, WideToFileApiText(narrow, 0, u"a"));
    EXPECT_EQ(E_POINTER, WideToFileApiText(nullptr, 8, u"a"));
    EXPECT_EQ(E_POINTER, WideToFileApiText(narrow, 8, nullptr));

    WCHAR wide[4];
    EXPECT_EQ(S_OK, FileApiTextToWide(wide, 4, "日本語"));
    EXPECT_EQ(std::u16string(u"日本語"), wide);
    // Towards UTF-16 the size counts units: three characters and the terminator need four,
    // although the same text takes nine bytes in UTF-8.
    EXPECT_EQ(E_FAIL, FileApiTextToWide(wide, 3, "日本語"));
    EXPECT_EQ(std::u16string(), wide);
    EXPECT_EQ(E_POINTER, FileApiTextToWide(wide, 4, nullptr));
    EXPECT_EQ(E_POINTER, FileApiTextToWide(nullptr, 4, "a"));
}

} // namespace
