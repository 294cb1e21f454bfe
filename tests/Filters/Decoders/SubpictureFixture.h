#pragma once
// DVD subpicture material made with libavcodec's own dvdsub encoder and the
// "vob" muxer: single packets for the mixer tests and a small VOB with
// MPEG-2 video and one subpicture stream for the graph tests.

#include "Platform/Win32/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DecoderTest {

// A rectangle of one colour (ARGB; alpha 0 transparent, 255 opaque) on a
// transparent subpicture.
struct SubpictureBox {
    int x;
    int y;
    int width;
    int height;
    uint32_t argb;
};

// One subpicture packet showing box from showMs to hideMs after the
// packet's time; hideMs 0 gives no end of its own. The stream counts in
// ticks of 1024/90 ms: multiples of 512 ms are exact.
std::vector<uint8_t> EncodeSubpicturePacket(const SubpictureBox& box, uint32_t showMs, uint32_t hideMs);

// The VOB: 2 s of 176x144 MPEG-2 video at 25 pictures a second (grey
// noise), and a dvd_subtitle stream whose one packet, at VOB_PACKET_TIME,
// shows VOB_BOX from VOB_SHOW to VOB_HIDE. Made on first use; empty when
// that failed.
inline constexpr int VOB_WIDTH = 176;
inline constexpr int VOB_HEIGHT = 144;
inline constexpr int VOB_FRAMES = 50;
inline constexpr REFERENCE_TIME VOB_PACKET_TIME = 4'000'000;
inline constexpr uint32_t VOB_SHOW_AFTER_MS = 512;
inline constexpr uint32_t VOB_HIDE_AFTER_MS = 1536;
inline constexpr REFERENCE_TIME VOB_SHOW = VOB_PACKET_TIME + VOB_SHOW_AFTER_MS * REFERENCE_TIME{10'000};
inline constexpr REFERENCE_TIME VOB_HIDE = VOB_PACKET_TIME + VOB_HIDE_AFTER_MS * REFERENCE_TIME{10'000};
inline constexpr SubpictureBox VOB_BOX = {48, 64, 64, 32, 0xFFFFFFFF};
std::string SubpictureVobPath();

} // namespace DecoderTest
