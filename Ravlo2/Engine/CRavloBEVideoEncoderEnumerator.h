#pragma once
// The destination formats, plus the one video encoder the system offers (the
// ZRV5 encoder, with its parameter records) and an audio encoder list that
// is not implemented. A base of the batch encoder.

#include "Ravlo2/Engine/CRavloBEFileFormatEnumerator.h"

class CRavloBEVideoEncoderEnumerator : public CRavloBEFileFormatEnumerator,
                                       public IBEVideoEncodersEnumerator,
                                       public IBEAudioEncodersEnumerator {
public:
    CRavloBEVideoEncoderEnumerator();
    ~CRavloBEVideoEncoderEnumerator() override;

    // IBEVideoEncodersEnumerator
    STDMETHODIMP GetEncoderCount(LONG reserved, LONG* count) override;
    STDMETHODIMP GetEncoder(LONG reserved, ULONG index, BEEncoderInfo* encoder) override;
    STDMETHODIMP GetEncoderProfilesXml(LONG reserved, LONG reserved2, std::string* xml) override;

    // IBEAudioEncodersEnumerator
    STDMETHODIMP GetAudioEncoderCount(LONG reserved, LONG* count) override;
    STDMETHODIMP GetAudioEncoder(LONG reserved, ULONG index, BEEncoderInfo* encoder) override;
    STDMETHODIMP GetAudioEncoderProfilesXml(LONG reserved, LONG reserved2, std::string* xml) override;

    // The first encoder of the full list becomes the only selected one.
    virtual HRESULT SelectDefaultVideoEncoder();
    virtual HRESULT SelectDefaultAudioEncoder();

private:
    std::vector<BEEncoderInfo> m_videoEncoders;
    std::vector<BEEncoderInfo> m_audioEncoders;
    std::vector<BEEncoderInfo> m_selectedVideoEncoders;
    std::vector<BEEncoderInfo> m_selectedAudioEncoders;
    CPSCriticalSection m_audioLock;
    CPSCriticalSection m_videoLock;
};
