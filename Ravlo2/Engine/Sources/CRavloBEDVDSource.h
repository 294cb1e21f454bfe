#pragma once
// The source back end of DVD-Video jobs: the catalogue's DVD source filter
// loaded with the disc, one title or chapter selected, its video through the
// MPEG video decoder, each selected audio stream through a decoder of its
// own, and each selected subpicture stream either mixed into the decoded
// picture or handed out as a stream of its own.

#include "Ravlo2/Engine/Sources/CRavloBEBaseSource.h"

#include "Platform/Com/ComPtr.h"

class CRavloBEDVDSource : public CRavloBEBaseSource {
public:
    explicit CRavloBEDVDSource(CRavloGraph* graph);
    ~CRavloBEDVDSource() override;

    HRESULT Reset() override;
    // Runs inside Open or SetState, whose caller holds the source lock.
    HRESULT BuildAudioPart() override;
    HRESULT Open(const std::string& fileName, const std::vector<StreamSelectionRecord>& selection,
                 LONG extra) override;
    // Seeks the graph; only when that fails, every output pin of the DVD filter.
    HRESULT SetPositions(LONGLONG start, LONGLONG stop) override;
    HRESULT GetSourceExtra(LONG argument) override;
    HRESULT CheckReady() override;

    // Connects pin to the filter's second input, in place of whatever is
    // connected there.
    HRESULT ReconnectDecoderInput(IBaseFilter* filter, IPin* pin);

private:
    // Adds the DVD filter, loads the name (or the title set file in it, or
    // in its VIDEO_TS folder) and selects the title and chapter.
    HRESULT OpenDisc(const std::string& fileName);
    HRESULT LoadDisc(const std::string& fileName);
    HRESULT SelectTitle();
    // The video decoder with the first selected mixed-in subpicture.
    HRESULT BuildVideoPart();
    HRESULT ConnectAudioStreams();
    HRESULT RegisterOwnSubpictures();
    // The index-th subpicture pin of the DVD filter and its stream id;
    // a failure ends the caller's walk over the subpicture pins.
    HRESULT GetSubpicturePin(ULONG index, IPin** pin, LONG* streamId);
    HRESULT RegisterPin(IPin* pin, LONG streamId);

    const GUID m_decoderClsid;
    ComPtr<IBaseFilter> m_dvdFilter;
    ComPtr<IBaseFilter> m_videoDecoder;
};
