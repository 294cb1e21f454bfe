#pragma once
// The sample-profile object: a profile built for a device type or read from
// XML text, and the values the host adjusted in it. Every value a setter
// accepted is remembered, across rebuilt and replaced profiles, so that
// ReapplySettings can apply them to the profile of the moment; a value no
// setter ever accepted is not applied.

#include "MediaConverter/CMCUnknown.h"
#include "MediaConverter/IZRV5MediaConverterSampleProfile.h"
#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfile.h"

#include <memory>
#include <optional>
#include <utility>

class CZRV5MediaConverterSampleProfileImpl final
    : public CMCUnknown,
      public CMCInterfacePart<CZRV5MediaConverterSampleProfileImpl, IZRV5MediaConverterSampleProfile> {
public:
    // Aggregates: outer may be the controlling object.
    CZRV5MediaConverterSampleProfileImpl(IUnknown* outer, HRESULT* hr);
    ~CZRV5MediaConverterSampleProfileImpl() override;

    HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP SetProfileXml(BSTR xml) override;
    STDMETHODIMP CreateSampleProfile(ULONG type) override;
    STDMETHODIMP GetProfileXml(BSTR* xml) override;
    STDMETHODIMP ReapplySettings() override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP SetQuality(LONG level) override;
    STDMETHODIMP SetVideoSize(LONG width, LONG height) override;
    STDMETHODIMP SetEncodingMode(LONG mode) override;
    STDMETHODIMP SetAudioBitrate(LONG stream, LONG bitrate) override;
    STDMETHODIMP SetAudioStereoMode(LONG stream, LONG mode) override;
    STDMETHODIMP SetAudioSampleRate(LONG stream, LONG rate) override;
    STDMETHODIMP SetVideoBitrate(LONG bitrate) override;
    STDMETHODIMP SetFileSplittingSize(LONGLONG size) override;
    STDMETHODIMP SetFrameRate(double fps) override;

private:
    // The preset type: 0 none, 1 to 7 as CreateSampleProfile was asked, 8
    // for a profile read from text.
    static constexpr ULONG kNoPreset = 0;
    static constexpr ULONG kXmlPreset = 8;

    HRESULT ReapplyRemembered();
    // Under the lock and with a profile: change(profile), and value
    // remembered when it succeeds. E_POINTER without a profile.
    template <class Value, class Change>
    HRESULT ChangeProfile(std::optional<Value>& remembered, Value value, Change&& change);

    CPSCriticalSection m_lock;
    std::unique_ptr<CRavloBEProfile> m_profile;
    ULONG m_presetType = kNoPreset;

    std::optional<std::pair<LONG, LONG>> m_videoSize;
    std::optional<LONG> m_quality;
    std::optional<LONG> m_videoBitrate;
    // Stream index and bit rate.
    std::optional<std::pair<LONG, LONG>> m_audioBitrate;
    std::optional<LONGLONG> m_splittingSize;
    std::optional<double> m_frameRate;
    std::optional<LONG> m_encodingMode;
    std::optional<LONG> m_stereoMode;
    std::optional<LONG> m_sampleRate;
};
