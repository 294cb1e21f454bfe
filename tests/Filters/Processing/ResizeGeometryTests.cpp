// Which part of the picture each resize mode shows, and where.

#include "Filters/ZRV5VideoResizer/ResizeGeometry.h"
#include "Filters/ZRV5VideoResizer/VideoResizerConfig.h"

#include <gtest/gtest.h>

namespace {

using Resizer::PictureFrame;
using Resizer::PixelRect;
using Resizer::ResizePiece;

// Checks the planning step of the resizer on its own: no picture is scaled and no graph is built.
// Each row of the first table gives a source frame, a target frame and a mode to PlanResize, and
// the plan must hold a single piece with the expected rectangles and background flag. The second
// table covers the border-stretching mode where it has to split the picture into three pieces.
// Rectangles are x, y, width and height, so a third number of 320 is a width and not a right edge.
struct GeometryCase {
    const char* name;
    PictureFrame source;
    PictureFrame target;
    int mode;
    // In source pixels, while the next rectangle is in target pixels.
    PixelRect from;
    PixelRect to;
    // True in the rows whose target rectangle leaves part of the target uncovered.
    bool background;
};

class ResizeGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ResizeGeometryTest, PlansOnePiece)
{
    const GeometryCase& c = GetParam();
    const Resizer::ResizePlan plan = Resizer::PlanResize(c.source, c.target, c.mode);
    // Has to stop the test on failure, because the lines below read the first piece.
    ASSERT_EQ(1, plan.count);
    EXPECT_EQ(c.from, plan.pieces[0].source);
    EXPECT_EQ(c.to, plan.pieces[0].target);
    EXPECT_EQ(c.background, plan.background);
}

// A display aspect of 0:1 leaves the shape to the pixel size, so 640x360 counts as 16:9.
const PictureFrame wide = {640, 360, {0, 1}};
const PictureFrame standard = {640, 480, {0, 1}};
const PictureFrame small = {160, 120, {0, 1}};
const PictureFrame anamorphic = {720, 576, {16, 9}};
const PictureFrame cif = {320, 240, {0, 1}};
const PictureFrame cifWide = {320, 240, {16, 9}};

// Letterboxing 16:9 into 320x240 gives 320 * 9 / 16 = 180 rows, starting at (240 - 180) / 2 = 30.
// Pan and scan keeps 360 * 4 / 3 = 480 of 640 columns, from column 80. Cutting centres without
// scaling, so 640 columns lose 160 on each side. The two odd-sized rows expect the whole source
// stretched over the whole target.
INSTANTIATE_TEST_SUITE_P(
    Modes, ResizeGeometryTest,
    ::testing::Values(
        GeometryCase{"stretch", wide, cif, RESIZER_MODE_STRETCH, {0, 0, 640, 360}, {0, 0, 320, 240}, false},
        GeometryCase{"letterbox_same_aspect", standard, cif, RESIZER_MODE_LETTERBOX, {0, 0, 640, 480},
                     {0, 0, 320, 240}, false},
        GeometryCase{"letterbox_wide", wide, cif, RESIZER_MODE_LETTERBOX, {0, 0, 640, 360}, {0, 30, 320, 180}, true},
        GeometryCase{"letterbox_anamorphic", anamorphic, cif, RESIZER_MODE_LETTERBOX, {0, 0, 720, 576},
                     {0, 30, 320, 180}, true},
        GeometryCase{"pillarbox_into_wide_display", standard, cifWide, RESIZER_MODE_LETTERBOX, {0, 0, 640, 480},
                     {40, 0, 240, 240}, true},
        GeometryCase{"stretch_borders_same_aspect", standard, cif, RESIZER_MODE_STRETCH_BORDERS, {0, 0, 640, 480},
                     {0, 0, 320, 240}, false},
        GeometryCase{"stretch_borders_odd_size", {640, 361, {0, 1}}, cif, RESIZER_MODE_STRETCH_BORDERS,
                     {0, 0, 640, 361}, {0, 0, 320, 240}, false},
        GeometryCase{"pan_scan_wide", wide, cif, RESIZER_MODE_PAN_SCAN, {80, 0, 480, 360}, {0, 0, 320, 240}, false},
        GeometryCase{"pan_scan_into_wide_display", standard, cifWide, RESIZER_MODE_PAN_SCAN, {0, 60, 640, 360},
                     {0, 0, 320, 240}, false},
        GeometryCase{"cut_larger", standard, cif, RESIZER_MODE_CUT, {160, 120, 320, 240}, {0, 0, 320, 240}, false},
        GeometryCase{"cut_smaller", small, cif, RESIZER_MODE_CUT, {0, 0, 160, 120}, {80, 60, 160, 120}, true},
        GeometryCase{"odd_sizes_stay_whole", {321, 241, {0, 1}}, {320, 240, {0, 1}}, RESIZER_MODE_CUT,
                     {0, 0, 321, 241}, {0, 0, 320, 240}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BordersCase {
    const char* name;
    PictureFrame source;
    PictureFrame target;
    // Left to right when the sides are widened, top to bottom when the height is.
    ResizePiece pieces[3];
};

class StretchBordersGeometryTest : public ::testing::TestWithParam<BordersCase> {};

// The middle half keeps its aspect; the outer quarters fill the rest.
TEST_P(StretchBordersGeometryTest, SplitsIntoThreePieces)
{
    const BordersCase& c = GetParam();
    const Resizer::ResizePlan plan = Resizer::PlanResize(c.source, c.target, RESIZER_MODE_STRETCH_BORDERS);
    ASSERT_EQ(3, plan.count);
    EXPECT_FALSE(plan.background);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.pieces[i].source, plan.pieces[i].source) << "piece " << i;
        EXPECT_EQ(c.pieces[i].target, plan.pieces[i].target) << "piece " << i;
    }
}

// Going from 4:3 to 16:9, the middle 160 columns shrink to 120 to keep their shape, and the other
// 200 are shared as 100 and 100. In the second row 180 middle rows become 90, and the remaining
// 150 are shared as 74 and 76, which keeps each edge on an even row.
INSTANTIATE_TEST_SUITE_P(
    Aspects, StretchBordersGeometryTest,
    ::testing::Values(BordersCase{"standard_into_wide",
                                  cif,
                                  cifWide,
                                  {{{0, 0, 80, 240}, {0, 0, 100, 240}},
                                   {{80, 0, 160, 240}, {100, 0, 120, 240}},
                                   {{240, 0, 80, 240}, {220, 0, 100, 240}}}},
                      BordersCase{"wide_into_standard",
                                  wide,
                                  cif,
                                  {{{0, 0, 640, 90}, {0, 0, 320, 74}},
                                   {{0, 90, 640, 180}, {0, 74, 320, 90}},
                                   {{0, 270, 640, 90}, {0, 164, 320, 76}}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
