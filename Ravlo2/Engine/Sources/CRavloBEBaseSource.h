#pragma once
// The abstract base of the source back ends: the pin model, the build state
// across one or two passes, the stored file name, stream selection, title and
// chapter, picture aspect ratio, seeking, and the decoder choice for output pins.

#include <string>
#include <vector>

#include "Ravlo2/Engine/CRavloGraph.h"
#include "Ravlo2/Engine/Sources/CRavloCnManager.h"
#include "Ravlo2/Engine/Sources/CRavloFilterList.h"
#include "Ravlo2/Engine/Sources/StreamSelectionRecord.h"

// Build states: one pass; first pass of two (video only); second pass (audio added).
constexpr LONG RAVLO_BUILD_SINGLE_PASS = 0;
constexpr LONG RAVLO_BUILD_FIRST_PASS = 1;
constexpr LONG RAVLO_BUILD_SECOND_PASS = 2;

class CRavloBEBaseSource : public CRavloCnManager {
public:
    explicit CRavloBEBaseSource(CRavloGraph* graph);
    ~CRavloBEBaseSource() override;

    // S_OK with a decoder not yet in the graph, S_FALSE when the pin needs none.
    virtual HRESULT ConnectAudioOutput(IBaseFilter** decoder, IPin* pin);
    virtual HRESULT ConnectVideoOutput(IBaseFilter** decoder, IPin* pin);
    virtual HRESULT PrepareFilter(IBaseFilter* filter, LONG unused);
    virtual HRESULT Reset();
    virtual HRESULT BuildAudioPart();
    virtual HRESULT SetAspectRatioFromPin(IPin* pin);
    virtual HRESULT SetState(LONG state);
    virtual LONG GetState();
    virtual HRESULT Open(const std::string& fileName, const std::vector<StreamSelectionRecord>& selection,
                         LONG extra);
    virtual std::string GetFileName();
    virtual HRESULT SetPositions(LONGLONG start, LONGLONG stop);
    virtual HRESULT SetTitleChapter(LONG title, LONG chapter);
    virtual HRESULT GetSourceExtra(LONG argument);
    // Any result of 0 or more counts as ready.
    virtual HRESULT CheckReady() = 0;
    // -1 for an unknown ratio; either out may be null.
    virtual HRESULT GetAspectRatio(LONGLONG* x, LONGLONG* y);

protected:
    CPSCriticalSection m_lock;
    CRavloGraph* const m_graph;
    LONG m_title = -1;
    LONG m_chapter = -1;
    bool m_opened = false;
    std::vector<StreamSelectionRecord> m_selection;
    std::string m_fileName;
    CRavloFilterList m_filterList;
    LONG m_state = RAVLO_BUILD_SINGLE_PASS;
    LONG m_aspectY = -1;
    LONG m_aspectX = -1;
};
