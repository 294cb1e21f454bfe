#pragma once
// A one-in, one-out filter whose coder turns input bytes into output pieces
// on the upstream thread inside Receive. This class owns the pins, the stream
// lock and the time anchor (the first input sample's start after each start
// or flush); the derived filter decides the types and buffers, owns the coder
// and delivers what it produces.
//
// The coder opens on each start and again after a flush, and is drained and
// closed at end of stream. A coding failure posts EC_ERRORABORT and ends the
// stream downstream; a failed delivery is only handed back upstream.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/ForwardingInputPin.h"
#include "Platform/DirectShow/Base/ForwardingOutputPin.h"

#include <mutex>

class StreamCoderFilter : public FilterBase {
protected:
    explicit StreamCoderFilter(REFCLSID clsid);

    InputPin* Input() const { return m_input; }
    OutputPin* Output() const { return m_output; }
    // The start the output times count from.
    REFERENCE_TIME Anchor() const { return m_anchor; }
    // The last NewSegment's stop less its start; -1 for a segment without end.
    REFERENCE_TIME SegmentLength() const { return m_segmentLength; }

    virtual HRESULT CheckInputType(const MediaType& mt) const = 0;
    virtual HRESULT CheckOutputType(const MediaType& mt) const = 0;
    virtual HRESULT OutputType(int position, MediaType* mt) const = 0;
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) const = 0;

    // The coder hooks run under the stream lock, with both pins connected
    // for OpenCoder, Code and FinishCoding.
    // A fresh coder for the connected types, in place of any open one.
    virtual HRESULT OpenCoder() = 0;
    virtual void CloseCoder() = 0;
    virtual bool IsCoderOpen() const = 0;
    // Codes data and delivers the result; a failed delivery goes to *delivery.
    virtual HRESULT Code(const BYTE* data, size_t size, HRESULT* delivery) = 0;
    // Codes and delivers whatever the coder still holds.
    virtual HRESULT FinishCoding(HRESULT* delivery) = 0;

    HRESULT OnActive() override;
    void OnInactive() override;

private:
    friend class ForwardingInputPin<StreamCoderFilter>;
    friend class ForwardingOutputPin<StreamCoderFilter>;

    HRESULT InputConnected(const MediaType& mt);
    void InputDisconnected();
    HRESULT ReceiveInput(IMediaSample* sample);
    HRESULT EndOfInputStream();
    HRESULT BeginInputFlush();
    HRESULT EndInputFlush();
    HRESULT InputNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    InputPin* m_input;
    OutputPin* m_output;
    // Streaming state: the upstream thread codes under it, state changes replace the coder.
    std::mutex m_streamLock;
    bool m_anchored = false;
    REFERENCE_TIME m_anchor = 0;
    REFERENCE_TIME m_segmentLength = -1;
};
