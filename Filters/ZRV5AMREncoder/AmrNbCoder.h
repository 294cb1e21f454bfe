#pragma once
// AMR-NB through libopencore-amrnb: 8 kHz mono 16-bit PCM in, 20 ms frames
// in the storage format (a table-of-contents byte, then the speech bits)
// out, as 3GPP files and FFmpeg's decoder take them.

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace Amr {

inline constexpr int SampleRate = 8000;
inline constexpr int FrameSamples = 160;
// The 12.2 kbit/s mode's frame: its table-of-contents byte and 244 bits.
inline constexpr int FrameBytes = 32;
inline constexpr int BitRate = 12200;

// Receives each frame and its number since the coder was made.
using FrameSink = std::function<HRESULT(const BYTE* frame, size_t size, LONGLONG index)>;

class NbCoder {
public:
    static HRESULT Create(std::unique_ptr<NbCoder>* result);
    ~NbCoder();

    // Whole 16-bit samples; a byte left over waits for the next call.
    HRESULT Write(const BYTE* pcm, size_t bytes, const FrameSink& sink);
    // The last, partial frame padded with silence.
    HRESULT Finish(const FrameSink& sink);

private:
    NbCoder() = default;
    HRESULT EncodeFrame(const FrameSink& sink);

    void* state_ = nullptr;
    std::vector<BYTE> pending_;
    std::vector<short> frame_;
    LONGLONG index_ = 0;
};

} // namespace Amr
