/*
 * Drives the MP4 writer filter for MP4, PSP and 3GPP output. Applying the settings adds the
 * filter, then picks the file type and the extension from the container format; SetFileName later
 * uses that extension, so the settings must come first. Linking the source is left to the base
 * class. Chapters and metadata both walk the job's segments and pass what they find to interfaces
 * of the filter, so they too need it to exist.
 */
#include "Ravlo2/Engine/Writers/CRavloBEMp4Writer.h"

namespace {

constexpr LONG NO_3GPP_SPECIFICATION = static_cast<LONG>(0x80000001u);
const char* const FALLBACK_MP4_EXTENSION = ".mp4";

// Visits every segment of every source of the job, passing over missing
// sources and segments; E_INVALIDARG when the job has no source.
template <class Visit>
HRESULT ForEachSegment(CRavloBEJobEntry* job, Visit visit)
{
    const ULONG sources = job->GetSourceCount();
    // Only a source count of zero is an error; a job whose sources are all null still gives S_OK
    // without a single visit.
    if (sources == 0)
        return E_INVALIDARG;
    for (ULONG s = 0; s < sources; ++s) {
        CRavloBEOneFileSource* source = job->GetSource(s);
        if (!source)
            continue;
        for (ULONG g = 0; g < source->GetSegmentCount(); ++g) {
            if (CRavloBESourceSegment* segment = source->GetSegment(g))
                visit(segment);
        }
    }
    return S_OK;
}

} // namespace

CRavloBEMp4Writer::CRavloBEMp4Writer(CRavloBaseManager* graph) : CRavloBEBaseWriter(graph)
{
    m_writerClsid = CLSID_VxMp4Writer;
}

HRESULT CRavloBEMp4Writer::ApplyFileType(IMp4WriterSettings* settings)
{
    HRESULT hr = S_OK;
    switch (ContainerFormat()) {
    case CONTAINERFORMAT_MP4: {
        // The setting may come with or without its dot: "m4v" and ".m4v" both give ".m4v", and an
        // empty one gives ".mp4".
        const std::string ext = m_settings->sFileExt.GetValue();
        // An empty extension would leave the file without one.
        m_extension = ext.empty() ? FALLBACK_MP4_EXTENSION : ext[0] == '.' ? ext : "." + ext;
        hr = settings->SetFileType(MP4_FILE_TYPE_MP4);
        if (SUCCEEDED(hr))
            hr = settings->SetHintTracks(m_settings->bMP4UseHintTracks.GetValue() ? TRUE : FALSE);
        return hr;
    }
    case CONTAINERFORMAT_PSP:
        m_extension = ".MP4";
        return settings->SetFileType(MP4_FILE_TYPE_PSP);
    case CONTAINERFORMAT_3GPP: {
        const LONG flavour = m_settings->e3GPPSpecification.GetSelectedValue(nullptr);
        // This value means that no specification was selected, so there is no file type to hand to
        // the filter.
        if (flavour == NO_3GPP_SPECIFICATION)
            return E_INVALIDARG;
        // The selected value itself is the filter's file type; 3GPP2 gets ".3g2" and each other
        // value ".3gp".
        hr = settings->SetFileType(flavour);
        m_extension = flavour == MP4_FILE_TYPE_3GPP2 ? ".3g2" : ".3gp";
        return hr;
    }
    default:
        return E_INVALIDARG;
    }
}

HRESULT CRavloBEMp4Writer::SetFileFormatSettings(CRavloBECmFileFormatSettings* settings)
{
    CPSAutoLock lock(m_lock);
    HRESULT hr = TakeSettingsAndAddWriter(settings, u"MP4 Writer");
    if (FAILED(hr))
        return hr;
    ComPtr<IMp4WriterSettings> mp4;
    hr = m_writerFilter.As(IID_IMp4WriterSettings, &mp4);
    if (FAILED(hr))
        return hr;
    hr = ApplyFileType(mp4);
    // A splitting size of zero or below sets no limit on the filter. A failure in the file type or
    // in the limit resets the writer, so it isn't left half configured.
    const LONGLONG limit = SplittingSizeInBytes();
    if (SUCCEEDED(hr) && limit > 0)
        hr = mp4->SetSizeLimit(limit);
    if (FAILED(hr))
        Reset();
    return hr;
}

HRESULT CRavloBEMp4Writer::ConnectStreams(IRavloCnManager* source, LONG pass)
{
    CPSAutoLock lock(m_lock);
    return ConnectVideoAndAudio(source, pass, {u"Mp4 Writer", false, false});
}

HRESULT CRavloBEMp4Writer::PrepareStreams(void*)
{
    CPSAutoLock lock(m_lock);
    return S_OK;
}

HRESULT CRavloBEMp4Writer::SetChapters(CRavloBEJobEntry* job)
{
    CPSAutoLock lock(m_lock);
    if (!job || !m_writerFilter)
        return E_POINTER;
    ComPtr<IMp4WriterSettings> mp4;
    const HRESULT hr = m_writerFilter.As(IID_IMp4WriterSettings, &mp4);
    if (FAILED(hr))
        return hr;
    const HRESULT visited = ForEachSegment(job, [&](CRavloBESourceSegment* segment) {
        // GetBookmark ends the loop with its first null, so bookmarks are read from index 0
        // upwards without a count.
        for (ULONG b = 0; const LONGLONG* mark = segment->GetBookmark(b); ++b)
            mp4->AddChapterMark(*mark);
    });
    // A complete walk gives S_FALSE, not S_OK, so callers must test with SUCCEEDED or FAILED
    // rather than compare with S_OK.
    return FAILED(visited) ? visited : S_FALSE;
}

HRESULT CRavloBEMp4Writer::SetMetadata(CRavloBEJobEntry* job)
{
    if (!job || !m_writerFilter)
        return E_POINTER;
    char title[CRavloMediaComment::kValueBufferChars] = {};
    char artist[CRavloMediaComment::kValueBufferChars] = {};
    char comment[CRavloMediaComment::kValueBufferChars] = {};
    ULONG items = 0;
    CRavloMediaComment* metadata = job->GetMediaComment();
    // One item in the job's list is enough to switch all three tags to it. With a list holding
    // only a title, artist and comment are written empty, and the segments' own values aren't
    // used.
    const bool fromList = SUCCEEDED(metadata->GetCount(&items)) && items > 0;
    if (fromList) {
        if (FAILED(metadata->GetValue("title", title)))
            title[0] = '\0';
        if (FAILED(metadata->GetValue("artist", artist)))
            artist[0] = '\0';
        if (FAILED(metadata->GetValue("comment", comment)))
            comment[0] = '\0';
    }
    ComPtr<IMp4WriterMetadata> tags;
    HRESULT hr = m_writerFilter.As(IID_IMp4WriterMetadata, &tags);
    if (FAILED(hr))
        return hr;
    return ForEachSegment(job, [&](CRavloBESourceSegment* segment) {
        // The c_str() pointers refer to the segment's own strings, so its lock is held until the
        // three calls have returned. The tags are set again for each segment, the last one visited
        // coming last.
        CPSAutoLock segmentLock(segment->GetLock());
        tags->SetArtist(fromList ? artist : segment->cMetaArtist.c_str());
        tags->SetTitle(fromList ? title : segment->cMetaTitle.c_str());
        tags->SetComment(fromList ? comment : segment->cMetaComment.c_str());
    });
}

HRESULT CRavloBEMp4Writer::SetFileName(const char* name, LONG)
{
    CPSAutoLock lock(m_lock);
    // The extension chosen with the settings replaces the caller's: with ".mp4", "clip.avi"
    // becomes "clip.mp4".
    return SetSinkFileNameWithExtension(name, m_extension, &m_fullFileName);
}

HRESULT CRavloBEMp4Writer::GetFileName(std::string* name)
{
    CPSAutoLock lock(m_lock);
    return GetSinkFileName(name);
}

LONGLONG CRavloBEMp4Writer::GetBytesWritten() { return -1; }

LONGLONG CRavloBEMp4Writer::GetSecondCounter() { return -1; }

HRESULT CRavloBEMp4Writer::Finish()
{
    CPSAutoLock lock(m_lock);
    return S_OK;
}

HRESULT CRavloBEMp4Writer::Validate()
{
    CPSAutoLock lock(m_lock);
    if (!m_writerFilter)
        return E_POINTER;
    // Unlike the FLV writer, this one accepts a job without video; only a second video stream is
    // refused.
    return m_videoStreams.size() > 1 ? E_FAIL : S_OK;
}

HRESULT CRavloBEMp4Writer::Abort() { return S_FALSE; }
