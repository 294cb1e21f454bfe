/*
 * Builds a small DVD-Video disc by driving ffmpeg, spumux and dvdauthor through the shell.
 * AuthorDvdFixture encodes program streams, adds two subpicture streams to the first and gives
 * dvdauthor an XML description of the result. The title table feeds both the encoding and the XML,
 * so durations and chapter marks stay in step. SharedDvdFixture authors one disc per process, and
 * CopyDvdFixture copies from it.
 */
#include "tests/Support/DvdFixture.h"

#include "tests/Support/CommandOutput.h"
#include "tests/Support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace TestSupport {

namespace {

bool Run(const std::string& command)
{
    // The subshell keeps the outer redirections from replacing one inside command: spumux still
    // writes its stream to the file it is given, while other output is dropped.
    return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

std::string Seconds(double value)
{
    // Stream formatting drops trailing zeros, so 2.0 becomes "2" and 1.2 stays "1.2".
    std::ostringstream text;
    text << value;
    return text.str();
}

// MPEG-2 in a DVD program stream; closed GOPs of 10 pictures so that every
// chapter mark (a multiple of 0.4 s) starts one.
std::string EncodeCommand(const std::string& out, double seconds, const std::string& aspect, bool lpcm)
{
    const std::string duration = Seconds(seconds);
    std::string command = "ffmpeg -nostdin -y -v quiet -f lavfi -i 'color=c=gray:s=720x576:r=25:d=" + duration +
                          ",noise=alls=20:allf=t' -f lavfi -i sine=f=440:r=48000:d=" + duration;
    if (!lpcm)
        command += " -f lavfi -i sine=f=880:r=48000:d=" + duration;
    command += " -map 0:v -map 1:a";
    if (!lpcm)
        command += " -map 2:a";
    command += " -c:v mpeg2video -b:v 2M -g 10 -bf 2 -flags +cgop -sc_threshold 1000000000 -aspect " + aspect;
    command += lpcm ? " -c:a pcm_s16be" : " -c:a:0 ac3 -b:a:0 192k -c:a:1 mp2 -b:a:1 192k";
    return command + " -ac 2 -f dvd " + Quoted(out);
}

std::string SubpictureXml(const std::string& image, const DvdBox& box)
{
    // Only the offset comes from box; its width and height must match the 64x32 picture that
    // AuthorDvdFixture draws.
    return "<subpictures><stream><spu start=\"" + Seconds(DVD_SUBPICTURE_SHOW) + "\" end=\"" +
           Seconds(DVD_SUBPICTURE_HIDE) + "\" image=\"" + image + "\" xoffset=\"" + std::to_string(box.x) +
           "\" yoffset=\"" + std::to_string(box.y) + "\"/></stream></subpictures>\n";
}

std::string ChapterList(const DvdFixtureTitle& title)
{
    std::string list;
    for (const double mark : title.chapterMarks)
        list += (list.empty() ? "" : ",") + Seconds(mark);
    return list;
}

} // namespace

const std::vector<DvdFixtureTitle>& DvdFixtureTitles()
{
    static const std::vector<DvdFixtureTitle> titles = {
        {1, 6.0, {0.0, 2.0, 4.0}},
        {1, 3.0, {0.0, 1.2}},
        {2, 4.0, {0.0, 2.0}},
    };
    return titles;
}

std::string AuthorDvdFixture(const std::string& folder)
{
    const std::filesystem::path work = std::filesystem::path(folder) / "authoring";
    std::error_code error;
    std::filesystem::create_directories(work, error);
    const auto file = [&](const std::string& name) { return (work / name).string(); };
    const std::vector<DvdFixtureTitle>& titles = DvdFixtureTitles();
    // The chain stops at the first failure, and its order matters because later steps read earlier
    // files. Title 1 is encoded as two files, of 1.2 s and 3 - 1.2 = 1.8 s. The second spumux run
    // reads the output of the first, so t0ss.mpg carries both subpicture streams.
    bool ok = Run("ffmpeg -nostdin -y -v quiet -f lavfi -i color=white:s=64x32 -frames:v 1 -pix_fmt rgb24 " +
                  Quoted(file("box.png"))) &&
              Run(EncodeCommand(file("t0.mpg"), titles[0].seconds, "4:3", false)) &&
              Run(EncodeCommand(file("t1a.mpg"), titles[1].chapterMarks[1], "4:3", false)) &&
              Run(EncodeCommand(file("t1b.mpg"), titles[1].seconds - titles[1].chapterMarks[1], "4:3", false)) &&
              Run(EncodeCommand(file("t2.mpg"), titles[2].seconds, "16:9", true)) &&
              WriteText(file("s0.xml"), SubpictureXml(file("box.png"), DVD_BOX_0)) &&
              WriteText(file("s1.xml"), SubpictureXml(file("box.png"), DVD_BOX_1)) &&
              Run("spumux -s 0 " + Quoted(file("s0.xml")) + " < " + Quoted(file("t0.mpg")) + " > " +
                  Quoted(file("t0s.mpg"))) &&
              Run("spumux -s 1 " + Quoted(file("s1.xml")) + " < " + Quoted(file("t0s.mpg")) + " > " +
                  Quoted(file("t0ss.mpg")));
    if (!ok)
        return {};
    // Each pgc is one title, in the order of the title table. Title 1 lists two vobs with a
    // chapter at 0 in each, which puts its second chapter at 1.2 s of the title.
    const std::string xml =
        "<dvdauthor dest=\"" + folder + "\"><vmgm/>"
        "<titleset><titles><video format=\"pal\" aspect=\"4:3\"/>"
        "<audio lang=\"en\"/><audio lang=\"fr\"/><subpicture lang=\"en\"/><subpicture lang=\"de\"/>"
        "<pgc><vob file=\"" + file("t0ss.mpg") + "\" chapters=\"" + ChapterList(titles[0]) + "\"/></pgc>"
        "<pgc><vob file=\"" + file("t1a.mpg") + "\" chapters=\"0\"/><vob file=\"" + file("t1b.mpg") +
        "\" chapters=\"0\"/></pgc>"
        "</titles></titleset>"
        "<titleset><titles><video format=\"pal\" aspect=\"16:9\"/><audio lang=\"de\"/>"
        "<pgc><vob file=\"" + file("t2.mpg") + "\" chapters=\"" + ChapterList(titles[2]) + "\"/></pgc>"
        "</titles></titleset></dvdauthor>\n";
    // VIDEO_FORMAT gives dvdauthor a format where the XML names none, as in the empty vmgm.
    ok = WriteText(file("dvd.xml"), xml) && Run("VIDEO_FORMAT=PAL dvdauthor -x " + Quoted(file("dvd.xml")));
    std::filesystem::remove_all(work, error);
    return ok && std::filesystem::exists(std::filesystem::path(folder) / "VIDEO_TS" / "VIDEO_TS.IFO") ? folder
                                                                                                    : std::string();
}

const std::string& SharedDvdFixture()
{
    // folder comes first because the initialiser of root reads its path. Both are static, so a
    // failed attempt is remembered as an empty root and not repeated.
    static TemporaryFolder folder("ravlo-dvd-");
    static const std::string root = folder.Path().empty() ? std::string() : AuthorDvdFixture(folder.Path().string());
    return root;
}

bool CopyDvdFixture(const std::string& folder)
{
    const std::string& root = SharedDvdFixture();
    if (root.empty())
        return false;
    std::error_code error;
    // No overwrite option is given, so a file already present at the destination makes the copy
    // fail.
    std::filesystem::copy(std::filesystem::path(root) / "VIDEO_TS", std::filesystem::path(folder) / "VIDEO_TS",
                          std::filesystem::copy_options::recursive, error);
    return !error;
}

} // namespace TestSupport
