/*
 * Serves the audio tracks of a CD as one WAVE byte stream on a single output pin. Load opens the
 * disc and selects the tracks its path names; the pin then fetches data through Read and Length,
 * which go to m_stream. Another selection takes two steps: SelectTitle or SelectChapter records a
 * choice, and ApplySelection rebuilds the stream from it while the pin is unconnected. The disc
 * appears as one title, number 0, whose chapters are track numbers, with -1 for all audio tracks.
 * Disc and selection are guarded by the filter lock.
 */
#include "Filters/VxCDASource/CdAudioSource.h"

#include "Filters/VxCDASource/CdDiscPath.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/Win32/CodePageText.h"

CdAudioSource::CdAudioSource() : FilterBase(CLSID_VxCdAudioSource)
{
    // The filter is passed twice, once as the pin's owner and once as the OfferedStream that
    // supplies the pin's bytes.
    m_pin = AddPin(std::make_unique<Media::StreamOutputPin>(this, static_cast<Media::OfferedStream*>(this)));
}

STDMETHODIMP CdAudioSource::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IFileSourceFilter)
        *ppv = static_cast<IFileSourceFilter*>(this);
    else if (riid == IID_ITitleInformation)
        *ppv = static_cast<ITitleInformation*>(this);
    else if (riid == IID_ITitleSelection)
        *ppv = static_cast<ITitleSelection*>(this);
    else
        return FilterBase::QueryInterface(riid, ppv);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CdAudioSource::AddRef() { return FilterBase::AddRef(); }
STDMETHODIMP_(ULONG) CdAudioSource::Release() { return FilterBase::Release(); }

STDMETHODIMP CdAudioSource::Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE*)
{
    if (!pszFileName)
        return E_POINTER;
    std::lock_guard lock(Lock());
    // The pin's byte stream belongs to the disc loaded first.
    if (m_disc)
        return E_UNEXPECTED;
    CdDiscLocation location;
    HRESULT hr = LocateCdDisc(Utf16ToUtf8(pszFileName), &location);
    if (FAILED(hr))
        return hr;
    std::unique_ptr<CdDisc> disc;
    hr = OpenCdDisc(location, &disc);
    if (FAILED(hr))
        return hr;
    // CheckChoice reads m_disc, so the disc is stored before its track is checked. It is dropped
    // again on failure, which leaves the filter empty and allows another Load.
    m_disc = std::move(disc);
    hr = CheckChoice(0, location.track);
    if (FAILED(hr)) {
        m_disc.reset();
        return hr;
    }
    m_fileName = pszFileName;
    // The current and the pending choice start out equal, so ApplySelection without a prior select
    // call keeps the tracks named by the path.
    m_chapter = m_chosenChapter = location.track;
    m_stream.Select(m_disc, TracksOf(m_chapter));
    m_pin->MediaTypesChanged();
    return S_OK;
}

STDMETHODIMP CdAudioSource::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    if (!ppszFileName)
        return E_POINTER;
    *ppszFileName = nullptr;
    // The output is cleared before this point, so a caller that gets a failure holds null and not
    // a stray pointer.
    std::lock_guard lock(Lock());
    if (!m_disc)
        return E_FAIL;
    return m_pin->CopyCurFile(m_fileName, ppszFileName, pmt);
}

// The bytes are offered as a WAVE file, header included, so a WAVE parser is expected downstream.
GUID CdAudioSource::StreamSubtype() const { return MEDIASUBTYPE_WAVE; }

HRESULT CdAudioSource::Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got)
{
    // The filter lock is not taken here. ApplySelection doesn't swap the tracks while the pin is
    // connected.
    return m_stream.Read(position, length, buffer, got);
}

HRESULT CdAudioSource::Length(LONGLONG* total)
{
    *total = m_stream.Length();
    return S_OK;
}

// Call with the filter lock held. On success m_disc is set, which lets callers use it without a
// further test.
HRESULT CdAudioSource::CheckChoice(LONG title, LONG chapter) const
{
    if (!m_disc)
        return E_UNEXPECTED;
    if (title != 0)
        return E_INVALIDARG;
    // The whole disc passes without a look at its tracks, even if none of them is audio.
    if (chapter == -1)
        return S_OK;
    const CdTrack* track = m_disc->FindTrack(chapter);
    if (!track)
        return E_INVALIDARG;
    // A data track exists but can't be played, so it gets a different error from a number that is
    // not on the disc.
    return track->audio ? S_OK : VFW_E_UNSUPPORTED_STREAM;
}

// Needs a loaded disc. Data tracks are skipped, so on a mixed disc -1 yields just the audio ones;
// a chapter number yields at most the track with that number.
std::vector<CdTrack> CdAudioSource::TracksOf(LONG chapter) const
{
    std::vector<CdTrack> tracks;
    for (const CdTrack& track : m_disc->Tracks()) {
        if (track.audio && (chapter == -1 || track.number == chapter))
            tracks.push_back(track);
    }
    return tracks;
}

LONGLONG CdAudioSource::DurationOf(LONG chapter) const
{
    // Sectors are summed first and converted once, so rounding happens a single time. At the CD
    // rate of 75 sectors a second, tracks of 4500 and 9000 sectors make 13500, or three minutes.
    LONGLONG sectors = 0;
    for (const CdTrack& track : TracksOf(chapter))
        sectors += track.sectorCount;
    return CdSectorsToTime(sectors);
}

STDMETHODIMP CdAudioSource::GetTitleCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    std::lock_guard lock(Lock());
    if (!m_disc)
        return E_UNEXPECTED;
    *count = 1;
    return S_OK;
}

STDMETHODIMP CdAudioSource::GetTitleDuration(LONG title, LONG, LONGLONG* duration, LONG)
{
    // The lock and the null check are left to GetChapterDuration. The second and fourth arguments
    // have no effect.
    return GetChapterDuration(title, -1, 0, duration);
}

STDMETHODIMP CdAudioSource::GetChapterCount(LONG title, LONG* count)
{
    if (!count)
        return E_POINTER;
    // The count reported is the last track's number, not how many tracks can be played. With data
    // on track 1 and audio on 2 to 12 it is 12, and asking for chapter 1 still fails in
    // CheckChoice.
    std::lock_guard lock(Lock());
    const HRESULT hr = CheckChoice(title, -1);
    if (FAILED(hr))
        return hr;
    *count = m_disc->LastTrackNumber();
    return S_OK;
}

STDMETHODIMP CdAudioSource::GetChapterDuration(LONG title, LONG chapter, LONG, LONGLONG* duration)
{
    if (!duration)
        return E_POINTER;
    std::lock_guard lock(Lock());
    // Any valid chapter can be measured, whether or not it is the selected one.
    const HRESULT hr = CheckChoice(title, chapter);
    if (FAILED(hr))
        return hr;
    *duration = DurationOf(chapter);
    return S_OK;
}

STDMETHODIMP CdAudioSource::SelectTitle(LONG title)
{
    // A title is the whole disc, hence chapter -1.
    return SelectChapter(title, -1);
}

STDMETHODIMP CdAudioSource::SelectChapter(LONG title, LONG chapter)
{
    std::lock_guard lock(Lock());
    const HRESULT hr = CheckChoice(title, chapter);
    if (FAILED(hr))
        return hr;
    // Only the pending choice changes; the stream keeps its present tracks until ApplySelection.
    m_chosenChapter = chapter;
    return S_OK;
}

STDMETHODIMP CdAudioSource::ApplySelection()
{
    std::lock_guard lock(Lock());
    if (!m_disc)
        return E_UNEXPECTED;
    // The parser downstream has read the stream's header already.
    if (m_pin->IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    // The pending choice becomes current and the stream is rebuilt from it. The choice was checked
    // when it was stored, and the disc can't have changed since, because Load refuses a second
    // one.
    m_chapter = m_chosenChapter;
    m_stream.Select(m_disc, TracksOf(m_chapter));
    m_pin->MediaTypesChanged();
    return S_OK;
}

// A CD has no title sets, angles, video, subpictures or program chains, and
// no caller asks it for the rest.
STDMETHODIMP CdAudioSource::GetVolumeInfo(LONG*, LONG*, LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetTitleLocation(LONG, LONG*, LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetAngleCount(LONG, LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::Reserved6() { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetTitleSetCount(LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetAudioStreamCount(LONG, LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetSubpictureStreamCount(LONG, LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetAudioLanguage(LONG, LONG, LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetProgramChainCount(LONG, LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetSubpictureLanguage(LONG, LONG, LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetVideoAttributes(LONG, LONG*, LONG*, LONG*, LONG*, LONG*, LONG*, LONG*, LONG*)
{
    return E_NOTIMPL;
}
STDMETHODIMP CdAudioSource::GetSelection(LONG*, LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetMainTitle(LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetChapterStart(LONG, LONG, LONG, LONGLONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetAudioAttributes(LONG, LONG, LONG*, LONG*, LONG*, LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::GetSubpictureAttributes(LONG, LONG, LONG*, LONG*, LONG*, LONG*) { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::Reserved3() { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::Reserved7() { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::Reserved8() { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::Reserved9() { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::Reserved10() { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::Reserved11() { return E_NOTIMPL; }
STDMETHODIMP CdAudioSource::Reserved12() { return E_NOTIMPL; }
