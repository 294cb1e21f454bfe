#pragma once
// A pin of the DVD source: a splitter pin that also says which of the
// title's audio or subpicture streams it carries.

#include "Filters/VXDvdPlusSource/TitleInterfaces.h"
#include "Media/Filters/SplitterOutputPin.h"

class DvdOutputPin final : public Media::SplitterOutputPin, public IStreamPinInformation {
public:
    enum class Kind { Video, Audio, Subpicture };

    DvdOutputPin(Media::SplitterFilter* filter, std::u16string name) : Media::SplitterOutputPin(filter, std::move(name)) {}

    // Set by the filter whenever it gives the pin a stream.
    void SetTitleStream(Kind kind, LONG number)
    {
        m_kind = kind;
        m_number = number;
    }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP GetAudioStreamId(LONG* streamId) override;
    STDMETHODIMP GetSubpictureStreamId(LONG* streamId) override;

private:
    HRESULT StreamIdOf(Kind kind, LONG* streamId) const;

    Kind m_kind = Kind::Video;
    LONG m_number = -1;
};
