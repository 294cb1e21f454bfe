#pragma once
// The asynchronous file reader: IFileSourceFilter::Load opens a file and
// output pin 0 offers its bytes through IAsyncReader as MEDIATYPE_Stream,
// with the subtype its content shows.

#include "Filters/Common/FilterModule.h"
#include "Media/StreamOutputPin.h"
#include "Platform/DirectShow/Base/FilterBase.h"

#include <string>

class AsyncReaderFilter final : public FilterBase, public IFileSourceFilter, private Media::OfferedStream {
public:
    AsyncReaderFilter();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;

private:
    ~AsyncReaderFilter() override;

    // The open file, as the pin offers it.
    bool HasStream() const override { return m_file >= 0; }
    GUID StreamSubtype() const override { return m_subtype; }
    // Reads exactly length bytes at position: S_OK, S_FALSE when the file ends first.
    HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got) override;
    HRESULT Length(LONGLONG* total) override;

    Media::StreamOutputPin* m_pin;
    int m_file = -1;
    LONGLONG m_length = 0;
    GUID m_subtype = GUID_NULL;
    std::u16string m_fileName;
    ModuleObjectToken m_token;
};
