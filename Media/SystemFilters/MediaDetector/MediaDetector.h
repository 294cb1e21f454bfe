#pragma once
// The media detector: a file's streams with their decoded types, lengths
// and frame rates, found by libavformat without a graph.

#include "Filters/Common/FilterModule.h"
#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Interfaces/MediaDetInterfaces.h"
#include "Platform/Com/Bstr.h"
#include "Platform/Com/SingleInterfaceObject.h"

#include <mutex>
#include <string>
#include <vector>

class MediaDetector final : public SingleInterfaceObject<IMediaDet, IID_IMediaDet> {
public:
    MediaDetector() = default;

    STDMETHODIMP get_Filter(IUnknown** pVal) override;
    STDMETHODIMP put_Filter(IUnknown* newVal) override;
    STDMETHODIMP get_OutputStreams(LONG* pVal) override;
    STDMETHODIMP get_CurrentStream(LONG* pVal) override;
    STDMETHODIMP put_CurrentStream(LONG newVal) override;
    STDMETHODIMP get_StreamType(GUID* pVal) override;
    STDMETHODIMP get_StreamTypeB(BSTR* pVal) override;
    STDMETHODIMP get_StreamLength(double* pVal) override;
    STDMETHODIMP get_Filename(BSTR* pVal) override;
    STDMETHODIMP put_Filename(BSTR newVal) override;
    STDMETHODIMP GetBitmapBits(double StreamTime, LONG* pBufferSize, char* pBuffer, LONG Width, LONG Height) override;
    STDMETHODIMP WriteBitmapBits(double StreamTime, LONG Width, LONG Height, BSTR Filename) override;
    STDMETHODIMP get_StreamMediaType(AM_MEDIA_TYPE* pVal) override;
    STDMETHODIMP GetSampleGrabber(ISampleGrabber** ppVal) override;
    STDMETHODIMP get_FrameRate(double* pVal) override;
    STDMETHODIMP EnterBitmapGrabMode(double SeekTime) override;

private:
    ~MediaDetector() override = default;

    struct StreamInfo {
        MediaType type;
        double seconds = 0;
        double frameRate = 0;
    };

    // The current stream, or nullptr when no file is open.
    const StreamInfo* Current() const;
    // E_POINTER without out, E_INVALIDARG without a current stream, else
    // what answer(stream, out) returns; under the lock.
    template <class T, class Answer>
    HRESULT AnswerFromCurrent(T* out, Answer answer);

    std::mutex m_lock;
    std::u16string m_fileName;
    std::vector<StreamInfo> m_streams;
    LONG m_current = 0;
    ModuleObjectToken m_token;
};
