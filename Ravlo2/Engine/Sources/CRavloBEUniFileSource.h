#pragma once
// The source back end of a plain media file or an audio-CD track. Open
// detects the kind of file and builds the graph with the builder of its
// container (video part first, audio part in BuildAudioPart); when that
// builder fails, a trial rendering in a private graph finds the file's
// source and splitter and the generic builder rebuilds them in the engine's
// graph.

#include "Ravlo2/Engine/Sources/CRavloBEBaseSource.h"

// Which builder made the graph; it selects the audio part.
enum UniFileSourceKind : LONG {
    UNIFILE_KIND_NONE = -1, // not opened, or an audio-CD track
    UNIFILE_KIND_AVI = 0,
    UNIFILE_KIND_MPEG1 = 1,
    UNIFILE_KIND_MPEG2 = 2,
    UNIFILE_KIND_MP4 = 3,
    UNIFILE_KIND_ASF = 4,
    UNIFILE_KIND_GENERIC = 5,
    UNIFILE_KIND_FLV = 7,
};

class CRavloBEUniFileSource : public CRavloBEBaseSource {
public:
    explicit CRavloBEUniFileSource(CRavloGraph* graph);
    ~CRavloBEUniFileSource() override;

    HRESULT Reset() override;
    HRESULT BuildAudioPart() override;
    // track is used for audio-CD sources only.
    HRESULT Open(const std::string& fileName, const std::vector<StreamSelectionRecord>& selection,
                 LONG track) override;
    HRESULT SetPositions(LONGLONG start, LONGLONG stop) override;
    HRESULT CheckReady() override;

private:
    // Generic builder and the audio-CD builder.
    HRESULT BuildGenericGraph(LPCWSTR path);
    HRESULT BuildGenericAudioPart();
    HRESULT BuildAudioCdGraph(LPCWSTR path, LONG track);

    // AVI and DV.
    HRESULT BuildAviGraph(LPCWSTR path);
    // The decoder of the first choice that could be added, by subtype and FOURCC.
    HRESULT AddAviVideoDecoder(const GUID& subtype, DWORD fourCC, IBaseFilter** decoder);
    // Connects with the pin's own type; the AVI decompressor replaces a decoder that refuses it.
    HRESULT ConnectAviVideoDecoder(IPin* videoPin, ComPtr<IBaseFilter>& decoder);
    HRESULT BuildAviAudioPart();
    // S_OK with the deinterlacer's output, S_FALSE when the pin needs none.
    HRESULT InsertDeinterlacer(IPin* pin, IPin** out);

    // MPEG, ASF, MP4 and FLV.
    HRESULT BuildMpegGraph(LPCWSTR path, bool mpeg2);
    HRESULT BuildFlvGraph(LPCWSTR path);
    // File source, demultiplexer and a fixed video decoder behind its first
    // video pin; walkStreams asks the demultiplexer about its streams first.
    HRESULT BuildDemuxedGraph(LPCWSTR path, REFCLSID demuxerClass, const WCHAR* demuxerName, REFCLSID decoderClass,
                              const WCHAR* decoderName, bool walkStreams);
    // The audio part shared by MPEG and FLV; only MPEG sets up the decoder.
    HRESULT BuildDemuxedAudioPart(bool prepareDecoder);
    HRESULT BuildAsfGraph(LPCWSTR path);
    HRESULT CreateAsfVideoDecoder(const AM_MEDIA_TYPE& type, IBaseFilter** decoder);
    HRESULT BuildAsfAudioPart();
    HRESULT BuildMp4Graph(LPCWSTR path);
    HRESULT BuildMp4AudioPart();

    // Building steps every builder shares. Each filter added goes to the
    // filter list, so that Reset takes it out again.
    IFilterGraph2* Graph();
    // Through the graph wrapper; a null name takes the catalogue's name.
    HRESULT AddFilterAs(REFCLSID clsid, const WCHAR* name, IBaseFilter** filter);
    // A filter created elsewhere, through the graph's AddFilter.
    HRESULT AddCreatedFilter(IBaseFilter* filter, const WCHAR* name);
    // Intelligent connection to the filter's input pin 0.
    HRESULT ConnectToFilter(IPin* pin, IBaseFilter* filter);
    // The filter's output pin 0 after connecting pin to it.
    HRESULT ConnectThrough(IPin* pin, IBaseFilter* filter, IPin** out);
    // A decoder created elsewhere added under the name, then connected
    // through from pin: its output pin 0.
    HRESULT AddDecoderThrough(IPin* pin, IBaseFilter* decoder, const WCHAR* name, IPin** decoded);
    // Inside Open the pin is held back until the whole build has succeeded.
    HRESULT RegisterPin(IPin* pin);
    // Registers the held-back pins of the build that succeeded.
    HRESULT RegisterHeldPins();
    // "File Source" loaded with the path, and its output pin 0.
    HRESULT AddFileSource(LPCWSTR path, IPin** out);
    // A filter added under a name that loads the path itself.
    HRESULT AddLoadedSource(REFCLSID clsid, const WCHAR* name, LPCWSTR path, IBaseFilter** filter);
    // The end of every video part: the audio part in single-pass builds.
    HRESULT FinishVideoPart();

    const ULONG m_testRendererCount = 50;
    ComPtr<IBaseFilter> m_splitter;
    LONG m_kind = UNIFILE_KIND_NONE;
    // A path that fails after registering a pin must leave none behind for
    // the generic builder's pins to follow.
    bool m_holdPins = false;
    std::vector<ComPtr<IPin>> m_heldPins;
};
