#pragma once
// A splitter that opens its file itself (IFileSourceFilter::Load) instead of
// reading a file reader's byte stream.

#include "Media/Filters/SplitterFilter.h"

#include <string>

namespace Media {

class SplitterFileSource : public SplitterFilter, public IFileSourceFilter {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;

protected:
    explicit SplitterFileSource(REFCLSID clsid);

private:
    std::u16string m_fileName;
};

} // namespace Media
