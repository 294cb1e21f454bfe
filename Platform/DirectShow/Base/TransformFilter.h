#pragma once
// One input, one output. Samples are transformed on the upstream thread
// inside Receive and delivered downstream from there. In place, the input
// sample itself goes on (no buffer of its own, no copy); otherwise each
// input sample gets an output buffer from the output allocator, unless the
// filter says it would leave the sample as it is. Stream calls
// (EndOfStream, flushes, NewSegment) follow the samples downstream, and
// IMediaSeeking on the output pin is passed upstream.
//
// A failing Transform posts EC_ERRORABORT and ends the stream downstream.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/ForwardingInputPin.h"
#include "Platform/DirectShow/Base/ForwardingOutputPin.h"

class TransformFilter : public FilterBase {
public:
    enum class Mode { Copy, InPlace };

    InputPin* Input() const { return m_input; }
    OutputPin* Output() const { return m_output; }

protected:
    TransformFilter(REFCLSID clsid, Mode mode, std::u16string inputName = u"In",
                    std::u16string outputName = u"Out");

    // S_OK when the input accepts mt.
    virtual HRESULT CheckInputType(const MediaType& mt) = 0;
    // S_OK when in becomes out. The default (for in-place filters) wants the same type.
    virtual HRESULT CheckTransform(const MediaType& in, const MediaType& out);
    // The output types once the input is connected; the default offers the input type.
    virtual HRESULT GetOutputType(int position, MediaType* mt);
    // Output buffers (Copy mode); the default sizes them like the input's.
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request);
    // Copy mode: fill out from in. Times and flags are already copied to out.
    // S_FALSE drops the sample.
    virtual HRESULT Transform(IMediaSample* in, IMediaSample* out);
    // In-place mode: change the sample. S_FALSE drops it.
    virtual HRESULT TransformInPlace(IMediaSample* sample);
    // Copy mode: true when out would hold in unchanged, so that in itself
    // goes on and nothing is copied. The default copies every sample.
    virtual bool PassesOn(IMediaSample* in);
    // Called when the input connection changes, so output types can follow.
    virtual HRESULT OnInputConnected(const MediaType& mt);

    virtual HRESULT EndOfInputStream();
    virtual HRESULT BeginInputFlush();
    virtual HRESULT EndInputFlush();
    virtual HRESULT InputNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

private:
    friend class ForwardingInputPin<TransformFilter>;
    friend class ForwardingOutputPin<TransformFilter>;

    HRESULT InputConnected(const MediaType& mt);
    void InputDisconnected();
    HRESULT CheckOutputType(const MediaType& mt);
    HRESULT OutputType(int position, MediaType* mt);
    HRESULT ReceiveInput(IMediaSample* sample);
    HRESULT Fail(HRESULT hr);

    const Mode m_mode;
    InputPin* m_input;
    OutputPin* m_output;
};
