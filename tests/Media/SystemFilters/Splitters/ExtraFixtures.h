#pragma once
// Fixtures the ffmpeg tool cannot write: AMR-NB sound in 3GP (Debian's
// ffmpeg has no AMR-NB encoder), a Video CD track (MPEG-1 sectors in a
// RIFF "CDXA" file) and type-1 DV AVI files. Each is made once; an empty
// path means it could not be made.

#include <string>

// One second of a tone at 8000 Hz, encoded at 12.2 kbit/s and muxed into 3GP;
// empty when the AMR-NB encoder is not built in.
std::string AmrFixturePath();
// A Video CD track of MPEG-1 video and MP2 sound.
std::string VideoCdTrackPath();
// The raw DV fixture's frames as a type-1 AVI, with or without the
// stream's DVINFO block.
std::string TypeOneDvPath(bool withFormat);

// The MPEG-1 file's 2324-byte packs as Mode 2 Form 2 sectors of a RIFF
// "CDXA" file; false when the file is not made of whole packs.
bool WriteVideoCdTrack(const std::string& mpeg, const std::string& dat);
