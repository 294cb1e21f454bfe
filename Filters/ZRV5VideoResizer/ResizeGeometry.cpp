/*
 * Works out which rectangles of a source picture go to which rectangles of the target, without
 * touching pixels. PlanResize starts from one piece, whole source to whole target, and the mode
 * then shrinks one side of it or splits it in three. Shapes are compared by display aspect, so
 * non-square pixels are allowed for. Cut positions and lengths are kept even for subsampled
 * chroma, except that a side left uncut keeps its full length.
 */
#include "Filters/ZRV5VideoResizer/ResizeGeometry.h"

#include "Filters/ZRV5VideoResizer/VideoResizerConfig.h"

#include <algorithm>
#include <cmath>

namespace Resizer {

namespace {

// An unset or invalid aspect falls back to the pixel dimensions, as if pixels were square.
double Ratio(AVRational aspect, int width, int height)
{
    if (aspect.num > 0 && aspect.den > 0)
        return av_q2d(aspect);
    return static_cast<double>(width) / height;
}

// Rounds to the nearest even number, halfway cases away from zero: 404.9 gives 404 and 405 gives
// 406.
int Even(double value)
{
    return static_cast<int>(std::lround(value / 2)) * 2;
}

// A part of length 'whole': even, at least 2, centred on an even offset.
void CentrePart(int whole, double wanted, int* offset, int* length)
{
    // The lower bound is min(2, whole) because std::clamp needs low <= high, which a length of 1
    // would break.
    const int part = std::clamp(Even(wanted), std::min(2, whole), whole);
    // One leftover line cannot be shared evenly, so the whole length is used; this is also the
    // only way an odd length comes out. Otherwise the offset rounds down to even: 270 of 480
    // starts at 104 and leaves 106 after it.
    if (part >= whole - 1) {
        *offset = 0;
        *length = whole;
        return;
    }
    *offset = (whole - part) / 4 * 2;
    *length = part;
}

PixelRect Whole(int width, int height)
{
    return {0, 0, width, height};
}

// Splits along one axis into the outer quarters of the source, stretched
// over the sides, and its middle half, shown at its own aspect in the middle
// of the output. middle is the length the whole source would take at its
// aspect. false when the pieces would be too thin or odd.
struct Axis {
    int sourceLength;
    int targetLength;
    double middle;
};

bool SplitAxis(const Axis& axis, int sourceCuts[3], int targetCuts[3])
{
    // Odd lengths would leave an odd piece that subsampled chroma cannot take.
    if (axis.sourceLength % 2 != 0 || axis.targetLength % 2 != 0)
        return false;
    // Example: 720 wide 4:3 into 1280 wide 16:9 has middle = 960. The source is cut into 180, 360
    // and 180, the target into 400, 480 and 400, so the centre keeps its shape and the sides are
    // stretched.
    const int side = axis.sourceLength / 8 * 2;
    const int centre = axis.sourceLength - 2 * side;
    const int targetCentre = Even(axis.middle * centre / axis.sourceLength);
    const int targetSide = (axis.targetLength - targetCentre) / 4 * 2;
    if (side < 2 || targetSide < 2 || targetCentre < 2)
        return false;
    sourceCuts[0] = side;
    sourceCuts[1] = centre;
    sourceCuts[2] = axis.sourceLength - side - centre;
    targetCuts[0] = targetSide;
    targetCuts[1] = targetCentre;
    // The last piece takes the remainder, so the cuts always add up to the full length: a 1282
    // target with a centre of 480 gives 400, 480 and 402.
    targetCuts[2] = axis.targetLength - targetSide - targetCentre;
    return true;
}

void StretchBorders(const PictureFrame& source, const PictureFrame& target, double sourceRatio, double targetRatio,
                    ResizePlan* plan)
{
    // A source narrower in shape than the target is split across its width, a wider one across its
    // height.
    const bool acrossWidth = sourceRatio < targetRatio;
    const Axis axis = acrossWidth ? Axis{source.width, target.width, target.width * sourceRatio / targetRatio}
                                  : Axis{source.height, target.height, target.height * targetRatio / sourceRatio};
    int sourceCuts[3];
    int targetCuts[3];
    // With equal shapes there is nothing to fill, and a refused split cannot be used; either way
    // the plan remains one plain stretch.
    if (std::abs(sourceRatio - targetRatio) < 1e-6 || !SplitAxis(axis, sourceCuts, targetCuts))
        return;
    plan->count = 3;
    // The running positions make each piece begin where the previous one ended, so the three cover
    // the target without gaps.
    int sourceAt = 0;
    int targetAt = 0;
    for (int i = 0; i < 3; ++i) {
        ResizePiece& piece = plan->pieces[i];
        if (acrossWidth) {
            piece.source = {sourceAt, 0, sourceCuts[i], source.height};
            piece.target = {targetAt, 0, targetCuts[i], target.height};
        } else {
            piece.source = {0, sourceAt, source.width, sourceCuts[i]};
            piece.target = {0, targetAt, target.width, targetCuts[i]};
        }
        sourceAt += sourceCuts[i];
        targetAt += targetCuts[i];
    }
}

} // namespace

ResizePlan PlanResize(const PictureFrame& source, const PictureFrame& target, int mode)
{
    ResizePlan plan;
    // Refers into plan, so the cases below edit the first piece in place.
    ResizePiece& piece = plan.pieces[0];
    piece.source = Whole(source.width, source.height);
    piece.target = Whole(target.width, target.height);
    // An empty picture returns before any ratio is formed.
    if (source.width < 1 || source.height < 1 || target.width < 1 || target.height < 1)
        return plan;
    const double sourceRatio = Ratio(source.displayAspect, source.width, source.height);
    const double targetRatio = Ratio(target.displayAspect, target.width, target.height);
    switch (mode) {
    // Shrinks the target: 16:9 into a 720 by 576 picture shown at 4:3 gives a height of 432 at y =
    // 72.
    case RESIZER_MODE_LETTERBOX:
        if (sourceRatio > targetRatio)
            CentrePart(target.height, target.height * targetRatio / sourceRatio, &piece.target.y, &piece.target.height);
        else
            CentrePart(target.width, target.width * sourceRatio / targetRatio, &piece.target.x, &piece.target.width);
        break;
    case RESIZER_MODE_STRETCH_BORDERS:
        StretchBorders(source, target, sourceRatio, targetRatio, &plan);
        break;
    // Shrinks the source instead: 1920 by 1080 at 16:9 for a 4:3 target uses 1440 columns from x =
    // 240, and the target is filled.
    case RESIZER_MODE_PAN_SCAN:
        if (sourceRatio > targetRatio)
            CentrePart(source.width, source.width * targetRatio / sourceRatio, &piece.source.x, &piece.source.width);
        else
            CentrePart(source.height, source.height * sourceRatio / targetRatio, &piece.source.y,
                       &piece.source.height);
        break;
    case RESIZER_MODE_CUT:
        // Pixels keep their size: the middle of the larger side is cut out.
        CentrePart(source.width, std::min(source.width, target.width), &piece.source.x, &piece.source.width);
        CentrePart(source.height, std::min(source.height, target.height), &piece.source.y, &piece.source.height);
        // The target is fitted to the source part chosen above, so the source has to be cut first.
        // A 640 wide source in a 1280 wide target lands at x = 320.
        CentrePart(target.width, piece.source.width, &piece.target.x, &piece.target.width);
        CentrePart(target.height, piece.source.height, &piece.target.y, &piece.target.height);
        break;
    // Any other mode stretches the whole source over the whole target.
    default:
        break;
    }
    // Black is needed only where a single piece leaves part of the target uncovered; three pieces
    // always fill it.
    plan.background = plan.count == 1 && !(piece.target == Whole(target.width, target.height));
    return plan;
}

} // namespace Resizer
