/*
 * Turns PCM chunks of any length into AMR frames. Write joins bytes into samples and samples into
 * blocks of 160, and passes each full block through EncodeFrame to the sink before it goes on.
 * Finish pads and codes what remains. The leftover byte, the partial block and the frame number
 * live on between calls, so one coder serves one stream and its calls must not overlap.
 */
#include "Filters/ZRV5AMREncoder/AmrNbCoder.h"

#include <opencore-amrnb/interf_enc.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace Amr {

namespace {

// The library's buffer for the largest frame of any mode.
constexpr int MaxFrameBytes = 64;

} // namespace

HRESULT NbCoder::Create(std::unique_ptr<NbCoder>* result)
{
    if (!result)
        return E_POINTER;
    std::unique_ptr<NbCoder> coder(new (std::nothrow) NbCoder);
    if (!coder)
        return E_OUTOFMEMORY;
    // The 0 turns discontinuous transmission off, so silence is coded like speech.
    coder->state_ = Encoder_Interface_init(0);
    if (!coder->state_)
        return E_OUTOFMEMORY;
    coder->frame_.reserve(FrameSamples);
    *result = std::move(coder);
    return S_OK;
}

NbCoder::~NbCoder()
{
    if (state_)
        Encoder_Interface_exit(state_);
}

HRESULT NbCoder::Write(const BYTE* pcm, size_t bytes, const FrameSink& sink)
{
    if (!pcm && bytes)
        return E_POINTER;
    pending_.insert(pending_.end(), pcm, pcm + bytes);
    size_t used = 0;
    // A call with 321 bytes and nothing pending codes one frame and keeps one byte for the next
    // call.
    while (pending_.size() - used >= 2) {
        int16_t sample = 0;
        std::memcpy(&sample, pending_.data() + used, 2);
        used += 2;
        frame_.push_back(sample);
        if (static_cast<int>(frame_.size()) == FrameSamples) {
            const HRESULT hr = EncodeFrame(sink);
            if (FAILED(hr)) {
                // The failed frame's bytes go too, so a later Write does not code them again;
                // bytes not yet read stay pending.
                pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
                return hr;
            }
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
    return S_OK;
}

HRESULT NbCoder::Finish(const FrameSink& sink)
{
    // Half a sample cannot be coded and is dropped.
    pending_.clear();
    if (frame_.empty())
        return S_OK;
    frame_.resize(FrameSamples, 0);
    return EncodeFrame(sink);
}

HRESULT NbCoder::EncodeFrame(const FrameSink& sink)
{
    unsigned char out[MaxFrameBytes];
    const int size = Encoder_Interface_Encode(state_, MR122, frame_.data(), out, 0);
    frame_.clear();
    if (size <= 0 || size > MaxFrameBytes)
        return E_FAIL;
    // The number advances even when the sink fails, so later frames keep their place in time.
    return sink(out, static_cast<size_t>(size), index_++);
}

} // namespace Amr
