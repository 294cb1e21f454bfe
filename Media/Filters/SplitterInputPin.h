#pragma once
// A splitter's pull input: it takes a file reader's byte stream
// (MEDIATYPE_Stream) and has the splitter open it on connection.

#include "Platform/DirectShow/Base/PullPin.h"

namespace Media {

class SplitterFilter;

class SplitterInputPin final : public PullPin {
public:
    explicit SplitterInputPin(SplitterFilter* filter);

    HRESULT CheckMediaType(const MediaType& mt) override;

protected:
    HRESULT OnPulledData(IMediaSample* sample, LONGLONG position) override;
    HRESULT CompleteConnect(IPin* pin) override;
    void BreakConnect() override;

private:
    SplitterFilter* const m_splitter;
};

} // namespace Media
