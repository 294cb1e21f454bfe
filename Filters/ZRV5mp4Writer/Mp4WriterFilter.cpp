#include "Mp4WriterFilter.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>

Mp4WriterFilter::Mp4WriterFilter() : MuxFilter(CLSID_VxMp4Writer, true) {}

STDMETHODIMP Mp4WriterFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IMp4WriterSettings)
        *ppv = static_cast<IMp4WriterSettings*>(this);
    else if (riid == IID_IMp4WriterMetadata)
        *ppv = static_cast<IMp4WriterMetadata*>(this);
    else
        return MuxFilter::QueryInterface(riid, ppv);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) Mp4WriterFilter::AddRef()
{
    return MuxFilter::AddRef();
}

STDMETHODIMP_(ULONG) Mp4WriterFilter::Release()
{
    return MuxFilter::Release();
}

STDMETHODIMP Mp4WriterFilter::Reserved3() { return E_NOTIMPL; }
STDMETHODIMP Mp4WriterFilter::Reserved4() { return E_NOTIMPL; }
STDMETHODIMP Mp4WriterFilter::Reserved5() { return E_NOTIMPL; }
STDMETHODIMP Mp4WriterFilter::Reserved6() { return E_NOTIMPL; }
STDMETHODIMP Mp4WriterFilter::Reserved7() { return E_NOTIMPL; }
STDMETHODIMP Mp4WriterFilter::Reserved8() { return E_NOTIMPL; }
STDMETHODIMP Mp4WriterFilter::Reserved9() { return E_NOTIMPL; }
STDMETHODIMP Mp4WriterFilter::Reserved10() { return E_NOTIMPL; }
STDMETHODIMP Mp4WriterFilter::Reserved11() { return E_NOTIMPL; }
STDMETHODIMP Mp4WriterFilter::Reserved12() { return E_NOTIMPL; }
STDMETHODIMP Mp4WriterFilter::Reserved13() { return E_NOTIMPL; }

STDMETHODIMP Mp4WriterFilter::SetFileType(int type)
{
    if (type < MP4_FILE_TYPE_MP4 || type > MP4_FILE_TYPE_3GPP_DOCOMO)
        return E_INVALIDARG;
    if (!Configurable())
        return VFW_E_WRONG_STATE;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_fileType = type;
    return S_OK;
}

STDMETHODIMP Mp4WriterFilter::SetSizeLimit(LONGLONG bytes)
{
    if (bytes < 0)
        return E_INVALIDARG;
    MuxFilter::SetSizeLimit(bytes);
    return S_OK;
}

STDMETHODIMP Mp4WriterFilter::SetHintTracks(BOOL hint)
{
    if (!Configurable())
        return VFW_E_WRONG_STATE;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_hintTracks = hint != FALSE;
    return S_OK;
}

STDMETHODIMP Mp4WriterFilter::AddChapterMark(LONGLONG time)
{
    if (time < 0)
        return E_INVALIDARG;
    if (!Configurable())
        return VFW_E_WRONG_STATE;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    // Marks may come in any order; a repeated mark makes no empty chapter.
    const auto place = std::lower_bound(m_chapterMarks.begin(), m_chapterMarks.end(), time);
    if (place == m_chapterMarks.end() || *place != time)
        m_chapterMarks.insert(place, time);
    return S_OK;
}

HRESULT Mp4WriterFilter::SetTag(std::string& tag, const char* value)
{
    if (!value)
        return E_POINTER;
    if (!Configurable())
        return VFW_E_WRONG_STATE;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    tag = value;
    return S_OK;
}

STDMETHODIMP Mp4WriterFilter::SetArtist(const char* artist)
{
    return SetTag(m_artist, artist);
}

STDMETHODIMP Mp4WriterFilter::SetTitle(const char* title)
{
    return SetTag(m_title, title);
}

STDMETHODIMP Mp4WriterFilter::SetComment(const char* comment)
{
    return SetTag(m_comment, comment);
}

HRESULT Mp4WriterFilter::PlanFile(Media::MuxPlan* plan)
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    switch (m_fileType) {
    case MP4_FILE_TYPE_MP4:
        plan->format = "mp4";
        break;
    case MP4_FILE_TYPE_PSP:
        plan->format = "psp";
        break;
    case MP4_FILE_TYPE_3GPP2:
        plan->format = "3g2";
        break;
    default:
        plan->format = "3gp";
        break;
    }
    if (m_hintTracks && m_fileType == MP4_FILE_TYPE_MP4)
        plan->options.emplace_back("movflags", "+rtphint");
    plan->metadata = {{"artist", m_artist}, {"title", m_title}, {"comment", m_comment}};
    plan->chapterMarks = m_chapterMarks;
    return S_OK;
}
