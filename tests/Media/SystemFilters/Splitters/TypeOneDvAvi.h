#pragma once
// Type-1 DV AVI files ("iavs": one interleaved stream of whole DV frames),
// which the ffmpeg tool cannot write: made here from a raw DV file.

#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <string>

inline constexpr LONG kPalDvFrameSize = 144000;

// The DVINFO of a frame: the audio and video source and control packs of
// its first DIF sequence.
DVINFO DvInfoOfFrame(const BYTE* frame);
// Writes the frames of rawDv as a type-1 AVI with an idx1 index, with or
// without the stream's DVINFO; false when rawDv holds no whole PAL frame.
bool WriteTypeOneDvAvi(const std::string& rawDv, const std::string& avi, bool withFormat = true);
