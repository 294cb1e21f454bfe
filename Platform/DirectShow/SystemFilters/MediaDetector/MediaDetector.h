/*
 * Declares a COM object that keeps a list of stream descriptions for one file and a selected
 * stream. A client names the file, chooses a stream by number and then asks for its type, length
 * or frame rate.
 */
#pragma once
// The media detector: a file's streams with their decoded types, lengths
// and frame rates, found by libavformat without a graph.

#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Interfaces/MediaDetInterfaces.h"
#include "Platform/Com/Bstr.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class MediaDetector final : public IMediaDet {
public:
    MediaDetector() = default;

    // Has the signature of a class creation function, so it can be registered as one; outer is the
    // controlling object if the caller wants aggregation.
    static HRESULT Create(IUnknown* outer, REFIID riid, void** ppv);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP get_Filter(IUnknown** pVal) override;
    STDMETHODIMP put_Filter(IUnknown* newVal) override;
    STDMETHODIMP get_OutputStreams(LONG* pVal) override;
    STDMETHODIMP get_CurrentStream(LONG* pVal) override;
    STDMETHODIMP put_CurrentStream(LONG newVal) override;
    STDMETHODIMP get_StreamType(GUID* pVal) override;
    // By COM's rules the caller owns the returned string and frees it with SysFreeString.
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
    // Private, so the object cannot live on the stack or be deleted from outside: its life ends
    // through the reference count.
    ~MediaDetector() = default;

    // What is kept for each stream; a length or frame rate of 0 is the state before a value is
    // filled in.
    struct StreamInfo {
        MediaType type;
        double seconds = 0;
        double frameRate = 0;
    };

    // The current stream, or nullptr when no file is open.
    const StreamInfo* Current() const;

    // Starts at 0, not 1: whoever creates the object must take the first reference.
    std::atomic<ULONG> m_refs{0};
    std::mutex m_lock;
    std::u16string m_fileName;
    std::vector<StreamInfo> m_streams;
    LONG m_current = 0;
};
