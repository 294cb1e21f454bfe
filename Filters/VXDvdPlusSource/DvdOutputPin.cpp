/*
 * Tells which of the title's audio or subpicture streams a pin carries, from the kind and number
 * last given to SetTitleStream.
 */
#include "Filters/VXDvdPlusSource/DvdOutputPin.h"

STDMETHODIMP DvdOutputPin::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IStreamPinInformation) {
        *ppv = static_cast<IStreamPinInformation*>(this);
        AddRef();
        return S_OK;
    }
    return Media::SplitterOutputPin::QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) DvdOutputPin::AddRef() { return Media::SplitterOutputPin::AddRef(); }
STDMETHODIMP_(ULONG) DvdOutputPin::Release() { return Media::SplitterOutputPin::Release(); }

STDMETHODIMP DvdOutputPin::GetAudioStreamId(LONG* streamId) { return StreamIdOf(Kind::Audio, streamId); }

STDMETHODIMP DvdOutputPin::GetSubpictureStreamId(LONG* streamId) { return StreamIdOf(Kind::Subpicture, streamId); }

HRESULT DvdOutputPin::StreamIdOf(Kind kind, LONG* streamId) const
{
    if (!streamId)
        return E_POINTER;
    // A number of -1 marks a stream without a place in the title's lists. Audio stream 1 answers 1
    // to GetAudioStreamId and E_NOTIMPL to GetSubpictureStreamId.
    if (m_kind != kind || m_number < 0)
        return E_NOTIMPL;
    *streamId = m_number;
    return S_OK;
}
