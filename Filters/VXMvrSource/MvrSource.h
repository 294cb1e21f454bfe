#pragma once
// The DVD-VR source: it recognises a recording's VR_MANGR.IFO and nothing
// more. DVD-VR recordings are told apart from DVD-Video, never converted, so
// the filter has no pins.

#include "Filters/Common/FilterModule.h"
#include "Platform/DirectShow/Base/FilterBase.h"

#include <string>

inline constexpr CLSID CLSID_VxMvrSource = {0xCFA40C1B, 0x57CF, 0x4256, {0xB4, 0x7E, 0xEE, 0xB6, 0x05, 0xE3, 0xF8, 0x20}};

class MvrSource final : public FilterBase, public IFileSourceFilter {
public:
    MvrSource() : FilterBase(CLSID_VxMvrSource) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // S_OK for a file named VR_MANGR.IFO (any case) that starts with the
    // DVD-VR manager's identifier; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
    // when there is no such file, VFW_E_INVALID_FILE_FORMAT for another file.
    STDMETHODIMP Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;

private:
    ModuleObjectToken m_token;
    std::u16string m_fileName;
};
