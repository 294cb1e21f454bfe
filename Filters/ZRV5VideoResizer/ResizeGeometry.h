#pragma once
// Which parts of the input the resizer scales into which parts of the
// output, for each resize mode. Rectangles are in pixels; partial ones have
// even corners and sizes so that subsampled chroma stays aligned.

extern "C" {
#include <libavutil/rational.h>
}

namespace Resizer {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct PictureFrame {
    int width = 0;
    int height = 0;
    // Width to height of the picture as shown.
    AVRational displayAspect = {0, 1};
};

struct ResizePiece {
    PixelRect source;
    PixelRect target;
    bool operator==(const ResizePiece&) const = default;
};

struct ResizePlan {
    int count = 1;
    ResizePiece pieces[3];
    // Some of the output is not covered by a piece and stays black.
    bool background = false;
};

// mode is one of RESIZER_MODE_*; unknown modes stretch.
ResizePlan PlanResize(const PictureFrame& source, const PictureFrame& target, int mode);

} // namespace Resizer
