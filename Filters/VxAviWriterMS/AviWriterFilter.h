#pragma once
// "VX AVI WriterMs": AVI files, or ASF files in its ASF and WMV modes. In
// WMV mode it encodes uncompressed pictures and 16-bit PCM itself as the
// stream records describe them; FFmpeg has no WMV 9 encoder, so WMV 9
// requests get WMV 8 (wmv2), and WMA requests WMA 2 (wmav2).

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/MuxFilter.h"
#include "Media/Filters/MuxInterfaces.h"

#include <optional>

class AviWriterFilter final : public Media::MuxFilter,
                              public IWriterFileMode,
                              public IWriterSizeLimit,
                              public IWriterStatistics,
                              public IWriterSecondCounter,
                              public IWriterStreamDescription,
                              public IWriterAbort {
public:
    AviWriterFilter();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetFileMode(int* mode) override;
    STDMETHODIMP SetFileMode(int mode) override;

    STDMETHODIMP SetSizeLimit(LONGLONG bytes) override;
    STDMETHODIMP Reserved4() override;
    STDMETHODIMP Reserved5() override;
    STDMETHODIMP Reserved6() override;
    STDMETHODIMP Reserved7() override;
    STDMETHODIMP Reserved8() override;
    STDMETHODIMP Reserved9() override;
    STDMETHODIMP Reserved10() override;
    STDMETHODIMP Reserved11() override;
    STDMETHODIMP Reserved12() override;
    STDMETHODIMP Reserved13() override;
    STDMETHODIMP Reserved14() override;
    STDMETHODIMP Reserved15() override;
    STDMETHODIMP Reserved16() override;
    STDMETHODIMP Reserved17() override;
    STDMETHODIMP FinishFile() override;

    STDMETHODIMP GetBytesWritten(LONGLONG* bytes) override;
    STDMETHODIMP GetCounter(LONGLONG* value, int counter) override;

    STDMETHODIMP BeginDescription() override;
    STDMETHODIMP DescribeVideoStream(const WriterVideoStreamRecord* record) override;
    STDMETHODIMP DescribeAudioStream(const WriterAudioStreamRecord* record) override;

    STDMETHODIMP Abort() override;

protected:
    HRESULT PlanFile(Media::MuxPlan* plan) override;
    HRESULT CheckInputType(int index, const MediaType& type) override;
    HRESULT CreateStream(int index, const MediaType& type, std::unique_ptr<Media::MuxStream>* stream) override;

private:
    ModuleObjectToken m_token;
    int m_mode = WRITER_MODE_AVI;
    std::optional<Media::MuxEncoding> m_video;
    std::optional<Media::MuxEncoding> m_audio;
};
