#pragma once
// "ZRV5 MPEG format muxer": MPEG-1 and MPEG-2 program streams (plain, VCD,
// SVCD, MVCD, DVD) and transport streams, with a kilobyte counter and limit.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/MuxFilter.h"
#include "Media/Filters/MuxInterfaces.h"

class MpegMuxerFilter final : public Media::MuxFilter, public IMpegMuxerSettings, public IWriterSecondCounter {
public:
    MpegMuxerFilter();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP ResetSettings(int flags) override;
    STDMETHODIMP Reserved4() override;
    STDMETHODIMP SetMultiplexType(int type) override;
    STDMETHODIMP Reserved6() override;
    STDMETHODIMP SetSizeLimitKilobytes(int kilobytes) override;
    STDMETHODIMP Reserved8() override;
    STDMETHODIMP GetKilobytesWritten(UINT* kilobytes) override;

    STDMETHODIMP GetCounter(LONGLONG* value, int counter) override;

protected:
    HRESULT PlanFile(Media::MuxPlan* plan) override;

private:
    ModuleObjectToken m_token;
    int m_type = MPEG_MUX_MPEG2;
};
