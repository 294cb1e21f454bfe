#pragma once
// One destination video stream: links the source's decoded video to the
// encoder of the chosen codec, puts a frame-rate corrector and a resizer in
// front of it where the profile asks for them, configures the encoder for
// each pass and hands out the pin that the writer connects. Windows Media
// video has no encoder: its chain ends at the source pin, the corrector or
// the resizer, and the writer encodes.

#include "Ravlo2/Engine/CRavloBaseManager.h"
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG1.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettings.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"

#include "Filters/zrv5_dshow/Zrv5EncoderBlock.h"
#include "Platform/DirectShow/Base/MediaType.h"

#include <memory>
#include <string>

class CRavloBEBaseVideoStream {
public:
    explicit CRavloBEBaseVideoStream(CRavloBaseManager* graph);
    CRavloBEBaseVideoStream(const CRavloBEBaseVideoStream&) = delete;
    CRavloBEBaseVideoStream& operator=(const CRavloBEBaseVideoStream&) = delete;
    virtual ~CRavloBEBaseVideoStream();

    // Takes ownership of a CRavloBECmVideoSettings object.
    HRESULT SetSettings(CPSDOM* settings);
    CRavloBECmVideoSettings* GetSettings() { return m_settings.get(); }
    // type may be null. S_FALSE once a chain is built.
    HRESULT BuildChain(IPin* sourcePin, const AM_MEDIA_TYPE* type);
    // folder ends with a separator.
    HRESULT PrepareStatisticsFile(const std::string& folder);
    // pass 0: single pass, 1 and 2: the passes of two. The context is
    // required by the MJPEG and MPEG encoders, which take one pass only.
    HRESULT ConfigureEncoder(CRavloBECmFileFormatSettings* settings, LONG pass, AM_MEDIA_TYPE* context);
    HRESULT GetOutputPin(IPin** pin);
    void Reset();
    void SetSourceAspect(LONGLONG width, LONGLONG height);

    // The codec views BuildChain set, null otherwise.
    CRavloBECmVideoSettingWMV* GetWmvSettings() { return m_wmv; }
    CRavloBECmVideoSettingZRV5* GetZrv5Settings() { return m_zrv5; }
    const std::string& GetStatisticsPath() const { return m_statisticsPath; }
    const AM_MEDIA_TYPE& GetBuiltType() const { return m_builtType; }

private:
    HRESULT InsertFrameRateCorrector(bool change, double rate);
    HRESULT InsertResizer(CRavloBECmFileFormatSettings* settings, LONG width, LONG height);
    HRESULT ConfigureZrv5(LONG pass);
    HRESULT ConfigureAvc(LONG pass);
    HRESULT ConfigureFlv(LONG pass);
    HRESULT ConfigureMjpeg();
    HRESULT ConfigureMpeg(LONG version);
    // Fills the block from the ZRV5 settings, its size by the resize rule.
    HRESULT BuildZrv5Block(Zrv5EncoderBlock* block);
    // Asks the graph to reconnect the encoder's output when it is linked.
    void ReconnectEncoderOutput();
    void RemoveFromGraph(ComPtr<IBaseFilter>& filter);
    bool IsMjpeg() const { return m_mjpeg != nullptr; }

    CPSCriticalSection m_lock;
    MediaType m_builtType;
    std::unique_ptr<CRavloBECmVideoSettings> m_settings;
    CRavloBECmVideoSettingZRV5* m_zrv5 = nullptr;
    CRavloBECmVideoSettingWMV* m_wmv = nullptr;
    ZRV5x2PropertyAVCProfile* m_avc = nullptr;
    CRavloBECmVideoSettingMJPEG* m_mjpeg = nullptr;
    CRavloBECmVideoSettingFLV* m_flv = nullptr;
    CRavloBECmVideoSettingMPEG1* m_mpeg1 = nullptr;
    CRavloBECmVideoSettingMPEG2* m_mpeg2 = nullptr;
    CRavloBaseManager* const m_graph;
    ComPtr<IBaseFilter> m_encoder;
    ComPtr<IBaseFilter> m_intermediate;
    ComPtr<IBaseFilter> m_corrector;
    ComPtr<IBaseFilter> m_resizer;
    std::unique_ptr<Zrv5EncoderBlock> m_firstPassBlock;
    ComPtr<IPin> m_passThroughPin;
    LONGLONG m_sourceAspectHeight = -1;
    LONGLONG m_sourceAspectWidth = -1;
    LONG m_alignment;
    std::string m_statisticsPath;
    GUID m_statisticsGuid = GUID_NULL;
};
