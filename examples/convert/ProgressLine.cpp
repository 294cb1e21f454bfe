/*
 * Formats progress numbers into one line of text. ProgressLine joins the pieces made by the small
 * helpers, which keep no state and tolerate values out of range, so it can be called for each
 * event.
 */
#include "examples/convert/ProgressLine.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBarWidth = 20;
constexpr LONG kWhole = 1000;

LONG Clamped(LONG perMille)
{
    return std::clamp<LONG>(perMille, 0, kWhole);
}

std::string Percent(LONG perMille)
{
    char text[16];
    std::snprintf(text, sizeof text, "%5.1f%%", Clamped(perMille) / 10.0);
    return text;
}

std::string Bar(LONG perMille)
{
    // Rounds down: 450 gives 450 * 20 / 1000 = 9 marks, and 999 gives 19, so the bar is full only
    // at 1000.
    const int filled = static_cast<int>(Clamped(perMille) * kBarWidth / kWhole);
    return "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "]";
}

std::string Bytes(LONGLONG bytes)
{
    static const char* const kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(std::max<LONGLONG>(bytes, 0));
    std::size_t unit = 0;
    // 1536 bytes become 1.5 KiB. The second test stops at the last unit, so larger values stay in
    // TiB.
    while (value >= 1024 && unit + 1 < std::size(kUnits)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, kUnits[unit]);
    return text;
}

std::string Duration(double seconds)
{
    // Rounds to the nearest second: 59.6 becomes 60 and prints as 1:00, while 3725 prints as
    // 1:02:05.
    const long long whole = static_cast<long long>(std::max(seconds, 0.0) + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

std::string TimeLeft(LONG perMille, double elapsedSeconds)
{
    const LONG done = Clamped(perMille);
    // Nothing done yet means no rate to reckon with, and a division by zero below.
    if (done == 0)
        return "--:--";
    // After 4 seconds at 450 per mille, 4 * 550 / 450 is about 4.9, shown as 0:05.
    return Duration(elapsedSeconds * (kWhole - done) / done);
}

} // namespace

std::string ProgressLine(const ConversionProgress& progress, double elapsedSeconds)
{
    std::string line = Bar(progress.batchPerMille) + " " + Percent(progress.batchPerMille);
    line += "  job " + Percent(progress.jobPerMille);
    // A one-pass job reports its pass as -1.
    const LONG pass = std::max<LONG>(progress.pass, 1);
    // The count is raised to the pass if it is lower, so a pass of -1 with a count of 0 reads 1/1.
    line += "  pass " + std::to_string(pass) + "/" + std::to_string(std::max(progress.passCount, pass));
    line += "  " + Bytes(progress.jobBytes);
    line += "  " + Duration(elapsedSeconds) + " elapsed";
    line += "  " + TimeLeft(progress.batchPerMille, elapsedSeconds) + " left";
    return line;
}
