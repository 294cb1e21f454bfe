#pragma once
// libavformat multiplexing into a file: streams from codec parameters, the
// header written with the first packet (so no file exists before data
// comes), interleaved packets, the trailer at the end. A file that fails
// before it is complete is removed again, but only when this muxer made it:
// a file, device or link that was there before stays where it was.

#include "Media/FFmpegHandles.h"
#include "Platform/Win32/HResult.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Media {

class Muxer {
public:
    // formatName is libavformat's muxer name ("avi", "mp4", "flv", "vob",
    // "mpegts", "mp3", "ogg", "wav", "asf", "3gp", ...).
    static HRESULT Create(const char* formatName, const char* path, std::unique_ptr<Muxer>* result);
    ~Muxer();

    // Packets of the stream come in timeBase.
    HRESULT AddStream(const AVCodecParameters& parameters, AVRational timeBase, int* index);
    // A muxer option ("movflags", "packetsize", "muxrate", ...); unknown
    // names fail when the header is written.
    HRESULT SetOption(const char* name, const char* value);
    HRESULT SetMetadata(const char* key, const char* value);
    // Times in 100-ns units; formats that write chapters in the header need
    // them before the first packet.
    HRESULT AddChapter(REFERENCE_TIME start, REFERENCE_TIME end, const char* title);

    // Writes the header first if needed; the packet's data is taken over.
    HRESULT WritePacket(int index, AVPacket& packet);
    // Hands what is buffered to the file, so that a full disk shows now.
    HRESULT Flush();
    // Writes the trailer and closes the file. Without a single packet no
    // file was made, and none is.
    HRESULT Finish();

    bool Started() const { return m_headerWritten; }
    // Bytes in the file so far, its whole size once finished.
    LONGLONG BytesWritten() const;

private:
    Muxer() = default;
    HRESULT WriteHeader();
    // Makes the file when nothing is at the path yet, and remembers it.
    HRESULT CreateOutputFile();
    void RemoveCreatedFile();

    OutputFormatPtr m_context;
    std::string m_path;
    AVDictionary* m_options = nullptr;
    std::vector<AVRational> m_packetTimeBases;
    bool m_headerWritten = false;
    bool m_finished = false;
    LONGLONG m_finalSize = 0;
    // The file this muxer made: its device and inode, to tell it from
    // whatever may take its path later.
    bool m_created = false;
    dev_t m_createdDevice = 0;
    ino_t m_createdInode = 0;
};

} // namespace Media
