/*
 * Checks the path helpers that let Windows-style paths work on a POSIX file system: splitting,
 * mapping of drives and separators, search without regard to case, and the special folders. Most
 * tests build real files in a TemporaryFolder and point environment variables such as TMPDIR, HOME
 * and XDG_DATA_HOME at it, since the drive mapping and folder lookups read them. The two split
 * tests share one table, so the narrow and wide versions must agree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/LastError.h"
#include "Platform/Win32/Path.h"
#include "Win32TestSupport.h"

namespace {

// A path and the four parts expected from it. Joined in order, the parts give the path back
// unchanged.
struct SplitCase {
    std::string path;
    std::string drive;
    std::string dir;
    std::string fname;
    std::string ext;
};

const SplitCase SplitCases[] = {
    {"C:\\dir\\name.ext", "C:", "\\dir\\", "name", ".ext"},
    {"/dir/name.ext", "", "/dir/", "name", ".ext"},
    {"name", "", "", "name", ""},
    {"dir/.hidden", "", "dir/", "", ".hidden"},
    {"a\\b/c.d.e", "", "a\\b/", "c.d", ".e"},
    {"/dir.x/name", "", "/dir.x/", "name", ""},
    {"e:movie.mpg", "e:", "", "movie", ".mpg"},
    {"/folder/", "", "/folder/", "", ""},
    {"", "", "", "", ""},
};

TEST(PathTest, SplitPathTakesBothSeparators)
{
    for (const SplitCase& entry : SplitCases) {
        char drive[_MAX_DRIVE];
        char dir[_MAX_DIR];
        char fname[_MAX_FNAME];
        char ext[_MAX_EXT];
        _splitpath(entry.path.c_str(), drive, dir, fname, ext);
        EXPECT_EQ(drive, entry.drive) << entry.path;
        EXPECT_EQ(dir, entry.dir) << entry.path;
        EXPECT_EQ(fname, entry.fname) << entry.path;
        EXPECT_EQ(ext, entry.ext) << entry.path;
    }
}

TEST(PathTest, WideSplitPathTakesBothSeparators)
{
    for (const SplitCase& entry : SplitCases) {
        WCHAR drive[_MAX_DRIVE];
        WCHAR dir[_MAX_DIR];
        WCHAR fname[_MAX_FNAME];
        WCHAR ext[_MAX_EXT];
        _wsplitpath(Utf8ToUtf16(entry.path).c_str(), drive, dir, fname, ext);
        EXPECT_EQ(Utf16ToUtf8(drive), entry.drive) << entry.path;
        EXPECT_EQ(Utf16ToUtf8(dir), entry.dir) << entry.path;
        EXPECT_EQ(Utf16ToUtf8(fname), entry.fname) << entry.path;
        EXPECT_EQ(Utf16ToUtf8(ext), entry.ext) << entry.path;
    }
}

TEST(PathTest, SplitPathSkipsNullPartsAndCutsLongOnes)
{
    char fname[_MAX_FNAME];
    _splitpath("/dir/name.ext", nullptr, nullptr, fname, nullptr);
    EXPECT_STREQ(fname, "name");

    const std::string longName(400, 'n');
    char dir[_MAX_DIR];
    char ext[_MAX_EXT];
    // Folder and file name are each longer than their buffers and are cut to the size less the
    // terminator. The folder part loses its closing separator that way, while the extension is
    // still found from the whole path.
    _splitpath(("/" + longName + "/" + longName + ".e").c_str(), nullptr, dir, fname, ext);
    EXPECT_EQ(std::string(dir), ("/" + longName).substr(0, _MAX_DIR - 1));
    EXPECT_EQ(std::string(fname), longName.substr(0, _MAX_FNAME - 1));
    EXPECT_STREQ(ext, ".e");

    // Filled beforehand, so an empty result proves that a null path still writes every part asked
    // for.
    char drive[_MAX_DRIVE] = "x";
    _splitpath(nullptr, drive, dir, fname, ext);
    EXPECT_STREQ(drive, "");
    EXPECT_STREQ(fname, "");
    WCHAR wide[_MAX_FNAME] = u"x";
    _wsplitpath(nullptr, nullptr, nullptr, wide, nullptr);
    EXPECT_EQ(wide[0], u'\0');
}

TEST(PathTest, PathIsDirectoryTellsFoldersFromFiles)
{
    TemporaryFolder folder;
    // The temporary stream closes at the end of the statement, so the file is complete for the
    // checks that follow.
    std::ofstream(folder / "file.avi") << "x";
    std::string backslashed = folder.Path();
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');

    // The answer for a folder is the attribute value, not TRUE, so callers must test it for
    // non-zero and not compare it with TRUE.
    EXPECT_EQ(PathIsDirectoryW(Utf8ToUtf16(folder.Path()).c_str()), static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(PathIsDirectoryW(Utf8ToUtf16(backslashed).c_str()), static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_TRUE(PathIsDirectoryA(folder.Path().c_str()));
    EXPECT_FALSE(PathIsDirectoryW(Utf8ToUtf16(folder / "file.avi").c_str()));
    EXPECT_FALSE(PathIsDirectoryW(Utf8ToUtf16(folder / "missing").c_str()));
    EXPECT_FALSE(PathIsDirectoryW(u""));
    EXPECT_FALSE(PathIsDirectoryW(nullptr));
    EXPECT_FALSE(PathIsDirectoryA(nullptr));
}

TEST(PathTest, NativePathMapsSeparatorsAndDrives)
{
    TemporaryFolder folder;
    // Drive C stands for the folder in TMPDIR; drives E and Q take theirs from a variable that
    // ends in the drive letter.
    const ScopedEnvironment temp("TMPDIR", folder.Path().c_str());
    const ScopedEnvironment driveE("RAVLO_DRIVE_E", "/media/disc/");
    const ScopedEnvironment driveQ("RAVLO_DRIVE_Q", nullptr);
    const struct {
        std::string design;
        std::string native;
    } cases[] = {
        {"dir\\sub\\name.avi", "dir/sub/name.avi"},
        {"/home/user/a.avi", "/home/user/a.avi"},
        {"c:\\video.log", folder / "video.log"},
        {"C:\\", folder.Path() + "/"},
        {"c:", folder.Path()},
        {"E:\\VIDEO_TS\\VIDEO_TS.IFO", "/media/disc/VIDEO_TS/VIDEO_TS.IFO"},
        {"e:movie.mpg", "/media/disc/movie.mpg"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(NativePath(entry.design), entry.native) << entry.design;

    // An unmapped drive names nothing that can be opened or made.
    EXPECT_EQ(std::fopen(NativePath("Q:\\out.avi").c_str(), "wb"), nullptr);
    EXPECT_FALSE(PathIsDirectoryA("Q:\\"));
}

TEST(PathTest, AppendPathSeparatorAddsOneSeparator)
{
    // A closing backslash already counts as a separator. An empty folder turns into the root, "/".
    const struct {
        std::string folder;
        std::string result;
    } cases[] = {{"/tmp", "/tmp/"}, {"/tmp/", "/tmp/"}, {"c:\\", "c:\\"}, {"", "/"}};
    for (const auto& entry : cases) {
        std::string folder = entry.folder;
        AppendPathSeparator(folder);
        EXPECT_EQ(folder, entry.result);
    }
}

TEST(PathTest, ProbeNamesMatchWithoutCase)
{
    TemporaryFolder folder;
    // The names on disk are in lower case and the lookups ask in upper case; the .CDA file tests
    // the reverse.
    std::filesystem::create_directory(folder / "video_ts");
    std::ofstream(folder / "video_ts/video_ts.ifo") << "ifo";
    std::ofstream(folder / "Track01.CDA") << "cda";

    std::string found;
    EXPECT_TRUE(FindFileNoCase(folder / "video_ts", "VIDEO_TS.IFO", &found));
    // The caller gets the spelling found on disk, which is the one that can be opened.
    EXPECT_EQ(found, folder / "video_ts/video_ts.ifo");
    EXPECT_TRUE(FindFileNoCase(folder.Path() + "\\", "track01.cda", &found));
    EXPECT_EQ(found, folder / "Track01.CDA");
    // The name may itself contain folders, each matched without case, and the result pointer may
    // be null when only the answer matters.
    EXPECT_TRUE(FindFileNoCase(folder.Path(), "VIDEO_TS\\VIDEO_TS.IFO", nullptr));
    EXPECT_FALSE(FindFileNoCase(folder.Path(), "VR_MANGR.IFO", &found));
    // An empty name is refused, or it would match the folder itself.
    EXPECT_FALSE(FindFileNoCase(folder.Path(), "", &found));

    FILE* file = OpenFileNoCase(folder.Path() + "\\VIDEO_TS\\VIDEO_TS.IFO", "rb");
    ASSERT_NE(file, nullptr);
    // Zeroed and one longer than the read, so the text is terminated for the comparison.
    char text[4] = {};
    EXPECT_EQ(std::fread(text, 1, 3, file), 3u);
    EXPECT_STREQ(text, "ifo");
    std::fclose(file);
    EXPECT_EQ(OpenFileNoCase(folder / "VR_MANGR.IFO", "rb"), nullptr);
    EXPECT_EQ(OpenFileNoCase("", "rb"), nullptr);
    EXPECT_EQ(OpenFileNoCase(folder / "x", nullptr), nullptr);
}

TEST(PathTest, LocalAppDataFollowsXdgDataHome)
{
    TemporaryFolder folder;
    char path[MAX_PATH];
    {
        // The folder does not exist yet. The call creates it even without CSIDL_FLAG_CREATE.
        const ScopedEnvironment data("XDG_DATA_HOME", (folder / "data").c_str());
        EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
        EXPECT_EQ(std::string(path), folder / "data");
        EXPECT_TRUE(std::filesystem::is_directory(path));
    }
    {
        // Without XDG_DATA_HOME the path falls back to .local/share under HOME, and the missing
        // levels are created too.
        const ScopedEnvironment data("XDG_DATA_HOME", nullptr);
        const ScopedEnvironment home("HOME", folder.Path().c_str());
        EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
        EXPECT_EQ(std::string(path), folder / ".local/share");
    }
    {
        // A folder that cannot be made: a file stands in its way.
        std::ofstream(folder / "blocked") << "x";
        const ScopedEnvironment data("XDG_DATA_HOME", (folder / "blocked/data").c_str());
        EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path), E_FAIL);
        // The buffer still held the path of the call before; a failure must empty it so that a
        // caller cannot go on with an old folder.
        EXPECT_STREQ(path, "");
    }
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, nullptr), E_INVALIDARG);
    // Any id tried other than CSIDL_LOCAL_APPDATA is refused as a bad argument.
    EXPECT_EQ(SHGetFolderPathA(nullptr, 0x0005, nullptr, 0, path), E_INVALIDARG);
}

TEST(PathTest, DeleteFileAndTempPath)
{
    TemporaryFolder folder;
    const ScopedEnvironment temp("TMPDIR", folder.Path().c_str());
    std::ofstream(folder / "stats.log") << "x";

    // The c: path goes through the drive mapping, so it names the stats.log just made under
    // TMPDIR.
    EXPECT_TRUE(DeleteFileA("c:\\stats.log"));
    EXPECT_FALSE(std::filesystem::exists(folder / "stats.log"));
    EXPECT_FALSE(DeleteFileA("c:\\stats.log"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileA(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    char path[MAX_PATH];
    const std::string expected = folder.Path() + "/";
    EXPECT_EQ(GetTempPathA(MAX_PATH, path), expected.size());
    EXPECT_EQ(std::string(path), expected);
    // On success the length leaves out the terminator, but a buffer that is too small gets the
    // size to allocate, terminator included: for "/tmp/" that is 5 against 6.
    EXPECT_EQ(GetTempPathA(3, path), expected.size() + 1);  // the size needed
    EXPECT_EQ(GetTempPathA(0, nullptr), expected.size() + 1);
}

}  // namespace
