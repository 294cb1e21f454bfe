#pragma once
// A renderer that writes the encoded video it receives into a file through
// libavformat, as a writer would: the samples' times give the packets'.
// A flush starts the file again, so it holds what came after the last one.

#include "Media/Filters/MuxStream.h"
#include "Media/Muxer.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace VideoEncoderTest {

class EncodedFileSink final : public FilterBase {
public:
    // formatName: libavformat's muxer ("avi", "mpeg", "mp4", ...).
    EncodedFileSink(std::string formatName, std::string path);

    IPin* InputPin() const;
    // The first failure while writing, S_OK when the file is complete.
    HRESULT Result();
    // Until count samples came since the last flush; false when timeout passed first.
    bool WaitForSamples(int count, std::chrono::milliseconds timeout);
    int Flushes();

private:
    class SinkInput;

    HRESULT Receive(IMediaSample* sample);
    HRESULT EndOfInput();
    void Restart();
    HRESULT WriteAll(std::vector<Media::MuxPacket>& packets);

    const std::string m_formatName;
    const std::string m_path;
    SinkInput* m_input;
    std::mutex m_lock;
    std::condition_variable m_received;
    std::unique_ptr<Media::MuxStream> m_stream;
    std::unique_ptr<Media::Muxer> m_muxer;
    int m_index = 0;
    int m_samples = 0;
    int m_flushes = 0;
    HRESULT m_result = S_FALSE;
};

} // namespace VideoEncoderTest
