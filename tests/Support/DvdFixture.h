#pragma once
// A small DVD-Video disc authored at run time with dvdauthor and spumux from
// MPEG-2 made by the ffmpeg tool, for the tests of the DVD source and of
// what drives it. PAL 720x576 at 25 pictures a second, grey noise.
//
// Title set 1 (4:3, AC-3 "en" and MPEG audio "fr", subpictures "en" and "de"):
//   title 0: 6 s, chapters at 0, 2 and 4 s; subpicture 0 shows a box at
//            BOX_0, subpicture 1 one at BOX_1, both from 0.5 to 1.5 s;
//   title 1: 3 s, chapters at 0 and 1.2 s, no subpicture shown; each
//            chapter comes from a file of its own, so the time stamps of its
//            second cell start again where the first cell's did.
// Title set 2 (16:9, LPCM "de", no subpictures):
//   title 2: 4 s, chapters at 0 and 2 s.

#include <string>
#include <vector>

namespace TestSupport {

struct DvdBox {
    int x;
    int y;
    int width;
    int height;
};

struct DvdFixtureTitle {
    int titleSet;
    double seconds;
    // Where each chapter starts, in seconds.
    std::vector<double> chapterMarks;
};

inline constexpr int DVD_WIDTH = 720;
inline constexpr int DVD_HEIGHT = 576;
inline constexpr DvdBox DVD_BOX_0 = {48, 48, 64, 32};
inline constexpr DvdBox DVD_BOX_1 = {192, 160, 64, 32};
inline constexpr double DVD_SUBPICTURE_SHOW = 0.5;
inline constexpr double DVD_SUBPICTURE_HIDE = 1.5;

// The three titles in disc order.
const std::vector<DvdFixtureTitle>& DvdFixtureTitles();

// Authors the disc into folder (as folder/VIDEO_TS) and returns folder, or
// an empty string when a tool failed.
std::string AuthorDvdFixture(const std::string& folder);

// One disc per process, authored on first use in a temporary folder; its
// root (holding VIDEO_TS), or empty when authoring failed.
const std::string& SharedDvdFixture();

// A copy of the shared disc's VIDEO_TS in folder/VIDEO_TS, for tests that
// break it; false when it could not be made.
bool CopyDvdFixture(const std::string& folder);

} // namespace TestSupport
