#pragma once
// The MPEG-1/2 demuxer: system, program and transport streams and the
// elementary video and audio streams, read from a file reader's byte stream.
// IAMStreamSelect lists its streams (one group per major type) and turns
// their delivery on and off.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/SplitterFilter.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"

inline constexpr CLSID CLSID_VxMpegDemuxer = {0x7CEAB443, 0x32F2, 0x4415, {0xB7, 0x00, 0x50, 0xC4, 0x43, 0x34, 0x45, 0x09}};

class MpegDemuxer final : public Media::SplitterFilter, public IAMStreamSelect {
public:
    MpegDemuxer() : Media::SplitterFilter(CLSID_VxMpegDemuxer, true) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Count(DWORD* pcStreams) override;
    STDMETHODIMP Info(LONG lIndex, AM_MEDIA_TYPE** ppmt, DWORD* pdwFlags, LCID* plcid, DWORD* pdwGroup,
                      WCHAR** ppszName, IUnknown** ppObject, IUnknown** ppUnk) override;
    STDMETHODIMP Enable(LONG lIndex, DWORD dwFlags) override;

protected:
    bool AcceptsContainer(Media::ContainerKind kind) const override;
    bool VideoPinsFirst() const override { return true; }
    // DVD subpicture streams get a pin of their own, after audio.
    HRESULT StreamMediaType(int stream, MediaType* type) override;

private:
    ModuleObjectToken m_token;
};
