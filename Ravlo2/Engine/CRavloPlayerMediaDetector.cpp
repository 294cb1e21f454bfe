/*
 * Determines what kind of source a path names and keeps the result for the query methods. Analyse
 * and AnalyseA store the path in both text forms and call RunAnalysis, which resolves path and
 * type, then opens a disc source filter or goes on to AnalyseMediaFile. A failure in either step
 * clears the stored result. The filter kept in m_sourceFilter answers the title queries through
 * ForwardTitleInformation, while the stream queries copy records gathered from media files. The
 * public analysis and query methods take m_lock; RunAnalysis, the open methods and
 * TitleInformation rely on their caller holding it.
 */
#include "Ravlo2/Engine/CRavloPlayerMediaDetector.h"

#include "Filters/VXDvdPlusSource/TitleInterfaces.h"
#include "Ravlo2/Engine/CRavloFiltersManager.h"
#include "Ravlo2/Engine/Sources/SourceTypeDetection.h"
#include "Ravlo2/Settings/SourceTypeGuids.h"

#include "Platform/Win32/CodePage.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/LastError.h"
#include "Platform/Win32/Path.h"
#include "Platform/Win32/SafeFormat.h"

#include <cstring>

namespace {

constexpr CLSID CLSID_VxMvrSourceFilter = {
    0xCFA40C1B, 0x57CF, 0x4256, {0xB4, 0x7E, 0xEE, 0xB6, 0x05, 0xE3, 0xF8, 0x20}};
constexpr CLSID CLSID_VxCdAudioSourceFilter = {
    0x03187F29, 0xC2BB, 0x4D54, {0x9C, 0x5C, 0x77, 0x06, 0x26, 0xC8, 0x62, 0x7B}};

// Sizes count the terminator, so a path converts only up to 1023 bytes or UTF-16 units; a longer
// one fails the conversion.
constexpr int kPathBytes = 1024;
constexpr int kPathChars = 1024;
constexpr UINT kResolvedPathChars = 260;
// Limit for the path with the DVD structure file's name appended: 519 UTF-16 units pass, 520 are
// refused.
constexpr size_t kDvdRetryChars = 520;

// Must run directly after the failed conversion, before another call can replace the thread's last
// error. A buffer that is too small gives error 122, hence 0x8007007A. Error 0 becomes E_FAIL
// because HRESULT_FROM_WIN32(0) would be S_OK and read as success.
HRESULT LastConversionError()
{
    const DWORD error = GetLastError();
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// The DVD information calls answer S_OK for any success of the filter's.
HRESULT Forwarded(HRESULT hr) { return SUCCEEDED(hr) ? S_OK : hr; }

} // namespace

CRavloPlayerMediaDetector::CRavloPlayerMediaDetector(HRESULT* phr)
{
    // Nothing here can fail, so the result is S_OK, and a caller that does not want it may pass
    // null.
    if (phr)
        *phr = S_OK;
}

CRavloPlayerMediaDetector::~CRavloPlayerMediaDetector()
{
    ResetAnalysis();
}

// Each interface is a separate base with its own vtable, so the casts pick the right subobject;
// storing plain this would hand out the wrong table. Other ids, IUnknown among them, go to the
// base class. On success the caller owns one reference.
HRESULT CRavloPlayerMediaDetector::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IPlayerMediaAnalyzer)
        *ppv = static_cast<IPlayerMediaAnalyzer*>(this);
    else if (riid == IID_IPlayerDVDInfo)
        *ppv = static_cast<IPlayerDVDInfo*>(this);
    else if (riid == IID_IRavloSourceMediaInfo)
        *ppv = static_cast<IRavloSourceMediaInfo*>(this);
    else
        return CRavloBaseObject::NonDelegatingQueryInterface(riid, ppv);
    NonDelegatingAddRef();
    return S_OK;
}

// Three interface bases each declare the IUnknown methods. Sending them all to GetOwner() gives
// every interface the same identity and the same reference count.
STDMETHODIMP CRavloPlayerMediaDetector::QueryInterface(REFIID riid, void** ppv)
{
    return GetOwner()->QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CRavloPlayerMediaDetector::AddRef() { return GetOwner()->AddRef(); }
STDMETHODIMP_(ULONG) CRavloPlayerMediaDetector::Release() { return GetOwner()->Release(); }

// Drops everything an analysis stored, paths included, and releases the source filter; only the
// log is kept. After it the disc tests answer S_FALSE and the stream counts are 0. Callers other
// than the destructor hold m_lock.
void CRavloPlayerMediaDetector::ResetAnalysis()
{
    m_reserved = 0;
    m_mediaType = GUID_NULL;
    m_sourceClsid = GUID_NULL;
    m_path.clear();
    m_widePath.clear();
    m_typeName.clear();
    m_sourceFilter.Reset();
    m_videoStreams.clear();
    m_audioStreams.clear();
    // Valid only while the record is plain data; a member with a constructor would be overwritten.
    std::memset(&m_sourceInfo, 0, sizeof(m_sourceInfo));
}

STDMETHODIMP CRavloPlayerMediaDetector::Analyse(LPCWSTR path, LONG)
{
    CPSAutoLock guard(m_lock);
    if (!path)
        return E_POINTER;
    m_widePath = path;
    char narrow[kPathBytes];
    // Length -1 converts the terminator too, so narrow is a complete string on success. Characters
    // outside the ANSI code page are replaced, which is harmless to detection because RunAnalysis
    // works from m_widePath.
    if (WideCharToMultiByte(CP_ACP, 0, path, -1, narrow, kPathBytes, nullptr, nullptr) == 0) {
        // Fetched before the logging calls, which could change the last error.
        const HRESULT hr = LastConversionError();
        m_log.Printf("Failed to convert string %s to unicode", Utf16ToUtf8(path).c_str());
        m_log.LogError(hr);
        m_log.SaveToFile(nullptr);
        return hr;
    }
    m_path = narrow;
    const HRESULT hr = RunAnalysis();
    m_log.Printf("Analyse returns:");
    m_log.LogError(hr);
    m_log.SaveToFile(nullptr);
    // Other success codes are flattened, so callers may compare with S_OK.
    return FAILED(hr) ? hr : S_OK;
}

// Same analysis from an ANSI path; the wide form is what RunAnalysis reads. A conversion failure
// returns before any analysis starts.
STDMETHODIMP CRavloPlayerMediaDetector::AnalyseA(LPCSTR path, LONG)
{
    CPSAutoLock guard(m_lock);
    if (!path)
        return E_POINTER;
    m_path = path;
    WCHAR wide[kPathChars];
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, kPathChars) == 0)
        return LastConversionError();
    m_widePath = wide;
    const HRESULT hr = RunAnalysis();
    return FAILED(hr) ? hr : S_OK;
}

// Runs with m_lock held and m_widePath set. The detected type selects the opener, and m_typeName
// is set before opening. Any failure ends in ResetAnalysis, so a type is never left standing
// without its source having opened.
HRESULT CRavloPlayerMediaDetector::RunAnalysis()
{
    m_reserved = 0;
    m_mediaType = GUID_NULL;
    // Only the analysis that finds the parsing filter names it.
    m_sourceClsid = GUID_NULL;
    m_typeName.clear();
    m_log.Printf("GetFileMediaType for %s returns:", m_path.c_str());
    WCHAR resolved[kResolvedPathChars] = {};
    HRESULT hr = GetFileMediaType(m_widePath.c_str(), resolved, &m_mediaType, kResolvedPathChars);
    m_log.LogError(hr);
    if (FAILED(hr)) {
        ResetAnalysis();
        return hr;
    }
    // From here on the resolved path replaces the caller's. m_path changes encoding with it, from
    // ANSI to UTF-8, and OpenDvdSource depends on that when it converts m_path back.
    m_widePath = resolved;
    m_path = Utf16ToUtf8(m_widePath);

    if (m_mediaType == GUID_SourceTypeDVDVideo) {
        m_typeName = "DVD Source";
        hr = OpenDvdSource();
        m_log.Printf("OpenDVDSource returns:");
        m_log.LogError(hr);
    } else if (m_mediaType == GUID_SourceTypeDVDVR) {
        m_typeName = "MVR Source";
        hr = OpenDiscSource(CLSID_VxMvrSourceFilter);
    } else if (m_mediaType == GUID_SourceTypeAudioCD) {
        m_typeName = "Audio-CD Source";
        hr = OpenDiscSource(CLSID_VxCdAudioSourceFilter);
    } else {
        m_typeName = "Media file";
        hr = AnalyseMediaFile();
    }
    if (FAILED(hr)) {
        ResetAnalysis();
        return hr;
    }
    return S_OK;
}

// Creates the DVD source through the catalogue and loads the resolved path. m_sourceFilter is
// assigned only after a successful load, because IsDVD and TitleInformation take a non-null
// pointer to mean an open disc.
HRESULT CRavloPlayerMediaDetector::OpenDvdSource()
{
    m_sourceFilter.Reset();
    // Declared before the filter pointers, so these are released first on every return. The
    // reference put in m_sourceFilter outlives this handle.
    CRavloFiltersManager catalogue;
    ComPtr<IBaseFilter> filter;
    HRESULT hr = catalogue.CreateFilter(&filter, CLSID_VxDvdPlusSource);
    if (FAILED(hr))
        return hr;
    ComPtr<IFileSourceFilter> load;
    hr = filter.As(IID_IFileSourceFilter, &load);
    if (FAILED(hr))
        return hr;
    if (FAILED(load->Load(m_widePath.c_str(), nullptr))) {
        // A folder is retried as the structure file in it.
        std::string retry = m_path;
        // For example, "D:\VIDEO_TS" is retried as "D:\VIDEO_TS\VIDEO_TS.IFO". If that is too long
        // or fails to load, the result is E_NOINTERFACE rather than the filter's own code.
        AppendPathSeparator(retry);
        retry += "VIDEO_TS.IFO";
        const std::u16string wide = Utf8ToUtf16(retry);
        if (wide.size() >= kDvdRetryChars || FAILED(load->Load(wide.c_str(), nullptr)))
            return E_NOINTERFACE;
    }
    m_sourceFilter = filter;
    return S_OK;
}

// Shared by DVD-VR and audio CD. Unlike the DVD case there is no second path to try, and the
// filter's own load failure is returned.
HRESULT CRavloPlayerMediaDetector::OpenDiscSource(REFCLSID clsid)
{
    m_sourceFilter.Reset();
    CRavloFiltersManager catalogue;
    ComPtr<IBaseFilter> filter;
    HRESULT hr = catalogue.CreateFilter(&filter, clsid);
    if (FAILED(hr))
        return hr;
    ComPtr<IFileSourceFilter> load;
    hr = filter.As(IID_IFileSourceFilter, &load);
    if (FAILED(hr))
        return hr;
    hr = load->Load(m_widePath.c_str(), nullptr);
    if (FAILED(hr))
        return hr;
    m_sourceFilter = filter;
    return S_OK;
}

STDMETHODIMP CRavloPlayerMediaDetector::GetMediaType(GUID* mediaType)
{
    CPSAutoLock guard(m_lock);
    if (!mediaType)
        return E_POINTER;
    *mediaType = m_mediaType;
    return S_OK;
}

// A null buffer asks for the length alone. The length leaves out the terminator: "DVD Source"
// reports 10, so the buffer needs 11 bytes. The length is written even if the copy then fails.
STDMETHODIMP CRavloPlayerMediaDetector::GetSourceTypeName(LPSTR buffer, LONG bufferBytes, LONG* length)
{
    CPSAutoLock guard(m_lock);
    if (!length)
        return E_POINTER;
    *length = static_cast<LONG>(m_typeName.size());
    if (!buffer)
        return S_OK;
    return StringCbPrintfA(buffer, bufferBytes > 0 ? static_cast<size_t>(bufferBytes) : 0, "%s", m_typeName.c_str());
}

// S_OK needs both the type and an open source filter; the other two disc tests follow the same
// pattern.
STDMETHODIMP CRavloPlayerMediaDetector::IsDVD()
{
    CPSAutoLock guard(m_lock);
    return m_mediaType == GUID_SourceTypeDVDVideo && m_sourceFilter ? S_OK : S_FALSE;
}

STDMETHODIMP CRavloPlayerMediaDetector::IsDVDVR()
{
    CPSAutoLock guard(m_lock);
    return m_mediaType == GUID_SourceTypeDVDVR && m_sourceFilter ? S_OK : S_FALSE;
}

STDMETHODIMP CRavloPlayerMediaDetector::IsAudioCD()
{
    CPSAutoLock guard(m_lock);
    return m_mediaType == GUID_SourceTypeAudioCD && m_sourceFilter ? S_OK : S_FALSE;
}

// Decided by elimination, so it also answers S_OK when nothing has been analysed or the last
// analysis failed. The three tests take m_lock again, so the lock must allow re-entry by the same
// thread.
STDMETHODIMP CRavloPlayerMediaDetector::IsMediaFile()
{
    CPSAutoLock guard(m_lock);
    return IsDVD() == S_FALSE && IsDVDVR() == S_FALSE && IsAudioCD() == S_FALSE ? S_OK : S_FALSE;
}

STDMETHODIMP CRavloPlayerMediaDetector::GetReservedValue(LONG* value)
{
    CPSAutoLock guard(m_lock);
    if (!value)
        return E_POINTER;
    *value = m_reserved;
    return S_OK;
}

// Stays GUID_NULL for discs and for the MPEG, MP4 and FLV analyses, which record no class id.
STDMETHODIMP CRavloPlayerMediaDetector::GetSourceCLSID(CLSID* clsid)
{
    CPSAutoLock guard(m_lock);
    if (!clsid)
        return E_POINTER;
    *clsid = m_sourceClsid;
    return S_OK;
}

// DVD-VR is refused with E_FAIL even when its source is open. Takes no lock itself: the caller
// must hold m_lock while m_sourceFilter is read.
HRESULT CRavloPlayerMediaDetector::TitleInformation(ITitleInformation** info)
{
    if ((m_mediaType != GUID_SourceTypeDVDVideo && m_mediaType != GUID_SourceTypeAudioCD) || !m_sourceFilter)
        return E_FAIL;
    return m_sourceFilter.As(IID_ITitleInformation, info);
}

// Common path of the title queries. The lock is held throughout the filter's call, so a new
// analysis on another thread cannot replace the source meanwhile. The interface is fetched for
// each call and released on return, and arguments reach the filter unchecked.
template <class Call>
HRESULT CRavloPlayerMediaDetector::ForwardTitleInformation(Call call)
{
    CPSAutoLock guard(m_lock);
    ComPtr<ITitleInformation> info;
    const HRESULT hr = TitleInformation(&info);
    if (FAILED(hr))
        return hr;
    return Forwarded(call(info.Get()));
}

STDMETHODIMP CRavloPlayerMediaDetector::GetVolumeInfo(LONG* titleSetCount, LONG* discSide, LONG* regionMask)
{
    // Capturing by reference is sound here and in the methods below, because the lambda runs
    // before the method returns.
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetVolumeInfo(titleSetCount, discSide, regionMask);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetTitleLocation(LONG title, LONG* titleSet, LONG* titleInSet)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetTitleLocation(title, titleSet, titleInSet);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetAngleCount(LONG title, LONG* angleCount)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetAngleCount(title, angleCount);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetTitleSetCount(LONG* count)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetTitleSetCount(count);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetTitleCount(LONG* count)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetTitleCount(count);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetTitleDuration(LONG title, LONG reserved, LONGLONG* duration, LONG reserved2)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetTitleDuration(title, reserved, duration, reserved2);
    });
}

// Asks the disc about one title; the overload without a title counts the stored records instead.
STDMETHODIMP CRavloPlayerMediaDetector::GetAudioStreamCount(LONG title, LONG* count)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetAudioStreamCount(title, count);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetSubpictureStreamCount(LONG title, LONG* count)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetSubpictureStreamCount(title, count);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetAudioLanguage(LONG title, LONG stream, LONG* language)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetAudioLanguage(title, stream, language);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetProgramChainCount(LONG title, LONG* count)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetProgramChainCount(title, count);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetSubpictureLanguage(LONG title, LONG stream, LONG* language)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetSubpictureLanguage(title, stream, language);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetChapterCount(LONG title, LONG* count)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetChapterCount(title, count);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetChapterDuration(LONG title, LONG chapter, LONG reserved, LONGLONG* duration)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetChapterDuration(title, chapter, reserved, duration);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetVideoAttributes(LONG title, LONG* width, LONG* height, LONG* aspectX,
                                                           LONG* aspectY, LONG* frameRate1000, LONG* mpegVersion,
                                                           LONG* isPal, LONG* isLetterboxed)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetVideoAttributes(title, width, height, aspectX, aspectY, frameRate1000, mpegVersion, isPal,
                                        isLetterboxed);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetSelection(LONG* title, LONG* chapter)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetSelection(title, chapter);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetMainTitle(LONG* title)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetMainTitle(title);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetChapterStart(LONG title, LONG chapter, LONG reserved, LONGLONG* start)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetChapterStart(title, chapter, reserved, start);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetAudioAttributes(LONG title, LONG stream, LONG* format, LONG* channels,
                                                           LONG* sampleRate, LONG* bitsPerSample)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetAudioAttributes(title, stream, format, channels, sampleRate, bitsPerSample);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetSubpictureAttributes(LONG title, LONG stream, LONG* codingMode, LONG* type,
                                                                LONG* languageExtension, LONG* streamNumber)
{
    return ForwardTitleInformation([&](ITitleInformation* info) {
        return info->GetSubpictureAttributes(title, stream, codingMode, type, languageExtension, streamNumber);
    });
}

STDMETHODIMP CRavloPlayerMediaDetector::GetSourceInfo(SourceInformationRecord* info)
{
    CPSAutoLock guard(m_lock);
    if (!info)
        return E_POINTER;
    *info = m_sourceInfo;
    return S_OK;
}

// Counts the records that a media file analysis stored; opening a disc adds none.
STDMETHODIMP CRavloPlayerMediaDetector::GetAudioStreamCount(LONG* count)
{
    CPSAutoLock guard(m_lock);
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(m_audioStreams.size());
    return S_OK;
}

STDMETHODIMP CRavloPlayerMediaDetector::GetVideoStreamCount(LONG* count)
{
    CPSAutoLock guard(m_lock);
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(m_videoStreams.size());
    return S_OK;
}

// Takes the lock itself; callers pass a member vector by reference, and its size and elements are
// read only once the lock is held. The index is unsigned, so one comparison covers the range: with
// 2 records, 0 and 1 are valid and 2 gives E_INVALIDARG. An empty list refuses every index.
template <class Record>
HRESULT CRavloPlayerMediaDetector::CopyRecord(const std::vector<Record>& records, ULONG index, Record* record)
{
    CPSAutoLock guard(m_lock);
    if (!record)
        return E_POINTER;
    if (index >= records.size())
        return E_INVALIDARG;
    *record = records[index];
    return S_OK;
}

STDMETHODIMP CRavloPlayerMediaDetector::GetAudioStream(ULONG index, AudioStreamRecord* record)
{
    return CopyRecord(m_audioStreams, index, record);
}

STDMETHODIMP CRavloPlayerMediaDetector::GetVideoStream(ULONG index, VideoStreamRecord* record)
{
    return CopyRecord(m_videoStreams, index, record);
}

// Answers exactly as GetAudioStream does, from the same records; GetVideoStreamAt pairs with
// GetVideoStream likewise.
STDMETHODIMP CRavloPlayerMediaDetector::GetAudioStreamAt(ULONG index, AudioStreamRecord* record)
{
    return CopyRecord(m_audioStreams, index, record);
}

STDMETHODIMP CRavloPlayerMediaDetector::GetVideoStreamAt(ULONG index, VideoStreamRecord* record)
{
    return CopyRecord(m_videoStreams, index, record);
}
