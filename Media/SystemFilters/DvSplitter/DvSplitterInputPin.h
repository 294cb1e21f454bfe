#pragma once
// The DV splitter's input: a file reader's byte stream of raw DV (the
// splitter reads it through IAsyncReader), or the interleaved DV frames an
// AVI splitter pushes (one whole frame per sample).

#include "Platform/DirectShow/Base/InputPin.h"

class DvSplitter;

class DvSplitterInputPin final : public InputPin {
public:
    explicit DvSplitterInputPin(DvSplitter* filter);

    HRESULT CheckMediaType(const MediaType& mt) override;

protected:
    HRESULT CompleteConnect(IPin* pin) override;
    void BreakConnect() override;

    HRESULT OnReceive(IMediaSample* sample) override;
    HRESULT OnEndOfStream() override;
    HRESULT OnBeginFlush() override;
    HRESULT OnEndFlush() override;
    HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    DvSplitter* const m_splitter;
};
