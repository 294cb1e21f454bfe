#pragma once
// One destination audio stream: from the source's decoded audio pin through
// an optional volume normaliser and an optional transformer to 16-bit PCM at
// the codec's rate and channel count, into the codec's encoder, which it
// configures. Windows Media Audio and PCM have no encoder: the chain ends at
// the transformer or the source pin.

#include "Ravlo2/Engine/CRavloBaseManager.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettings.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAMREncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsIMAADPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsMpegLayer2Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsOGGEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsWMAEncoder.h"

#include "Platform/DirectShow/Base/MediaType.h"

#include <memory>

class CRavloBEBaseAudioStream {
public:
    explicit CRavloBEBaseAudioStream(CRavloBaseManager* graph);
    CRavloBEBaseAudioStream(const CRavloBEBaseAudioStream&) = delete;
    CRavloBEBaseAudioStream& operator=(const CRavloBEBaseAudioStream&) = delete;
    virtual ~CRavloBEBaseAudioStream();

    // Takes ownership of a CRavloBECmAudioSettings object.
    HRESULT SetSettings(CPSDOM* settings);
    CRavloBECmAudioSettings* GetSettings();
    // S_FALSE once a chain is built.
    HRESULT BuildChain(const AM_MEDIA_TYPE* type, IPin* sourcePin);
    // context must not be null; it is not used otherwise.
    HRESULT ConfigureEncoder(void* context);
    HRESULT GetOutputPin(IPin** pin);
    void Reset();

    // The codec views BuildChain set, null otherwise.
    CRavloBECmAudioSettingsLameEncoder* GetLameSettings() { return m_lame; }
    CRavloBECmAudioSettingsWMAEncoder* GetWmaSettings() { return m_wma; }
    CRavloBECmAudioSettingsG726Encoder* GetG726Settings() { return m_g726; }
    CRavloBECmAudioSettingsIMAADPCMEncoder* GetImaAdpcmSettings() { return m_imaAdpcm; }
    const AM_MEDIA_TYPE& GetBuiltType() const { return m_builtType; }

private:
    // Adds the normaliser in front of the pin when the level asks for it;
    // upstream becomes its output when the level was taken.
    HRESULT InsertNormalizer(ComPtr<IPin>& upstream);
    HRESULT LinkThroughTransformer(REFCLSID clsid, const WCHAR* name, IPin* sourcePin, IPin* encoderIn,
                                   const MediaType& inputType, const MediaType& targetType);
    void RemoveFromGraph(ComPtr<IBaseFilter>& filter);
    HRESULT ConfigureLame();
    HRESULT ConfigureLayer2();
    HRESULT ConfigureAac();
    HRESULT ConfigureOgg();

    CPSCriticalSection m_lock;
    MediaType m_builtType;
    CRavloBaseManager* const m_graph;
    std::unique_ptr<CRavloBECmAudioSettings> m_settings;
    CRavloBECmAudioSettingsLameEncoder* m_lame = nullptr;
    CRavloBECmAudioSettingsAMREncoder* m_amr = nullptr;
    CRavloBECmAudioSettingsOGGEncoder* m_ogg = nullptr;
    CRavloBECmAudioSettingsAACEncoder* m_aac = nullptr;
    CRavloBECmAudioSettingsG726Encoder* m_g726 = nullptr;
    CRavloBECmAudioSettingsWMAEncoder* m_wma = nullptr;
    CRavloBECmAudioSettingsIMAADPCMEncoder* m_imaAdpcm = nullptr;
    CRavloBECmAudioSettingsPCMEncoder* m_pcm = nullptr;
    CRavloBECmAudioSettingsMpegLayer2Encoder* m_layer2 = nullptr;
    ComPtr<IPin> m_wmaPin;
    ComPtr<IPin> m_pcmPin;
    ComPtr<IBaseFilter> m_encoder;
    ComPtr<IBaseFilter> m_transformer;
    CLSID m_transformerClsid;
    LONG m_volumeLevel = 100;
};
