#pragma once
// The input pin of a one-in, one-out filter that does the work itself: the
// pin hands every decision and stream call to Owner, its filter, which
// befriends it and has CheckInputType, InputConnected (after the type is
// set; the output's types follow), InputDisconnected, ReceiveInput,
// EndOfInputStream, BeginInputFlush, EndInputFlush and InputNewSegment.

#include "Platform/DirectShow/Base/InputPin.h"

template <class Owner>
class ForwardingInputPin final : public InputPin {
public:
    explicit ForwardingInputPin(Owner* filter, std::u16string name = u"In")
        : InputPin(filter, std::move(name)), m_filter(filter)
    {
    }

    HRESULT CheckMediaType(const MediaType& mt) override { return m_filter->CheckInputType(mt); }

protected:
    HRESULT SetMediaType(const MediaType& mt) override
    {
        const HRESULT hr = InputPin::SetMediaType(mt);
        return FAILED(hr) ? hr : m_filter->InputConnected(mt);
    }
    void BreakConnect() override
    {
        InputPin::BreakConnect();
        m_filter->InputDisconnected();
    }
    HRESULT OnReceive(IMediaSample* sample) override { return m_filter->ReceiveInput(sample); }
    HRESULT OnEndOfStream() override { return m_filter->EndOfInputStream(); }
    HRESULT OnBeginFlush() override { return m_filter->BeginInputFlush(); }
    HRESULT OnEndFlush() override { return m_filter->EndInputFlush(); }
    HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override
    {
        return m_filter->InputNewSegment(start, stop, rate);
    }

private:
    Owner* const m_filter;
};
