/*
 * Holds the state that source back ends share: the build pass, file name, stream selection, title,
 * chapter and picture ratio. A derived Open calls this Open to store its arguments and then builds
 * the graph; SetState starts the second pass by calling the derived BuildAudioPart. A first pass
 * can be chosen only while no file name is stored, so SetState comes before Open. m_lock is taken
 * again in nested calls, as when a derived Reset calls this one, so it has to be re-entrant.
 */
#include "Ravlo2/Engine/Sources/CRavloBEBaseSource.h"

#include "Ravlo2/Engine/GraphUtilities.h"

CRavloBEBaseSource::CRavloBEBaseSource(CRavloGraph* graph) : m_graph(graph) {}

CRavloBEBaseSource::~CRavloBEBaseSource() = default;

HRESULT CRavloBEBaseSource::ConnectAudioOutput(IBaseFilter** decoder, IPin* pin)
{
    return FindAudioDecoder(m_graph ? m_graph->GetFilterGraph2() : nullptr, pin, decoder);
}

HRESULT CRavloBEBaseSource::ConnectVideoOutput(IBaseFilter** decoder, IPin* pin)
{
    return FindVideoDecoder(m_graph ? m_graph->GetFilterGraph2() : nullptr, pin, decoder);
}

HRESULT CRavloBEBaseSource::PrepareFilter(IBaseFilter* filter, LONG)
{
    if (!filter)
        return E_POINTER;
    return SetUpAc3Decoder(filter);
}

HRESULT CRavloBEBaseSource::Reset()
{
    // The file name, build state, title and chapter survive, so a derived Open can reset first and
    // still use them.
    CPSAutoLock lock(m_lock);
    m_selection.clear();
    m_opened = false;
    return S_OK;
}

HRESULT CRavloBEBaseSource::BuildAudioPart() { return E_FAIL; }

HRESULT CRavloBEBaseSource::SetAspectRatioFromPin(IPin* pin)
{
    if (!pin)
        return E_POINTER;
    VideoStreamRecord record;
    if (FAILED(GetVideoStreamInfo(pin, &record)))
        record = {};
    // 16 and 9 give 16:9; a zero in either place, or a failed query, gives -1 for both, and the
    // method still returns S_OK.
    if (record.dwAspectX != 0 && record.dwAspectY != 0) {
        m_aspectX = static_cast<LONG>(record.dwAspectX);
        m_aspectY = static_cast<LONG>(record.dwAspectY);
    } else {
        m_aspectX = -1;
        m_aspectY = -1;
    }
    return S_OK;
}

HRESULT CRavloBEBaseSource::SetState(LONG state)
{
    CPSAutoLock lock(m_lock);
    if (state == m_state)
        return S_FALSE;
    switch (m_state) {
    case RAVLO_BUILD_SINGLE_PASS:
        if (state == RAVLO_BUILD_SECOND_PASS || !m_fileName.empty())
            return E_INVALIDARG;
        m_state = state;
        return S_OK;
    case RAVLO_BUILD_FIRST_PASS:
        if (state != RAVLO_BUILD_SECOND_PASS)
            return E_INVALIDARG;
        // The state changes before the audio is built, so BuildAudioPart already runs as second
        // pass; a failure puts it back and the call can be repeated.
        m_state = RAVLO_BUILD_SECOND_PASS;
        if (const HRESULT hr = BuildAudioPart(); FAILED(hr)) {
            m_state = RAVLO_BUILD_FIRST_PASS;
            return hr;
        }
        return S_OK;
    // The second pass is final: no other state can follow it.
    default:
        return E_INVALIDARG;
    }
}

LONG CRavloBEBaseSource::GetState()
{
    CPSAutoLock lock(m_lock);
    return m_state;
}

HRESULT CRavloBEBaseSource::Open(const std::string& fileName, const std::vector<StreamSelectionRecord>& selection,
                                 LONG)
{
    CPSAutoLock lock(m_lock);
    m_fileName.clear();
    m_selection = selection;
    if (fileName.size() < 2)
        return E_INVALIDARG;
    m_fileName = fileName;
    return S_OK;
}

std::string CRavloBEBaseSource::GetFileName()
{
    CPSAutoLock lock(m_lock);
    return m_fileName;
}

HRESULT CRavloBEBaseSource::SetPositions(LONGLONG start, LONGLONG stop)
{
    CPSAutoLock lock(m_lock);
    IMediaSeeking* seeking = m_graph ? m_graph->GetMediaSeeking() : nullptr;
    if (!seeking)
        return E_POINTER;
    return seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

HRESULT CRavloBEBaseSource::SetTitleChapter(LONG title, LONG chapter)
{
    CPSAutoLock lock(m_lock);
    if (m_opened)
        return E_ACCESSDENIED;
    // Only the sign is checked here; whether the title and chapter exist is known once a disc is
    // loaded.
    if (title < 0)
        return E_INVALIDARG;
    m_title = title;
    m_chapter = chapter;
    return S_OK;
}

HRESULT CRavloBEBaseSource::GetSourceExtra(LONG) { return E_NOTIMPL; }

HRESULT CRavloBEBaseSource::GetAspectRatio(LONGLONG* x, LONGLONG* y)
{
    CPSAutoLock lock(m_lock);
    if (x)
        *x = m_aspectX;
    if (y)
        *y = m_aspectY;
    return S_OK;
}
