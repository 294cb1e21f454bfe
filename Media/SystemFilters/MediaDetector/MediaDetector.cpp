/*
 * Answers questions about a media file's streams from a list built once, when the file name is
 * set. put_Filename opens the file, keeps the streams whose decoded type can be described, and
 * stores the name last. The per-stream getters go through AnswerFromCurrent, which reads the entry
 * that put_CurrentStream selected. One mutex guards the name, the list and the selection. The
 * bitmap and sample grabber calls are not implemented.
 */
#include "Media/SystemFilters/MediaDetector/MediaDetector.h"

#include "Media/DecodedTypes.h"
#include "Media/Demuxer.h"
#include "Media/ReferenceTime.h"
#include "Media/StreamTiming.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Com/NewObject.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"
#include "Platform/Win32/CodePageText.h"

#include <filesystem>

namespace {

// What the stream decodes to: an RGB24 picture or 16-bit PCM.
HRESULT DecodedTypeOf(const AVStream& stream, MediaType* type)
{
    const AVCodecParameters& codec = *stream.codecpar;
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO) {
        // Without a positive size no picture type can be built, so put_Filename leaves the stream
        // out of its list.
        if (codec.width <= 0 || codec.height <= 0)
            return VFW_E_INVALIDMEDIATYPE;
        const Media::PictureDescription picture =
            Media::DescribePicture(codec.width, codec.height, codec.sample_aspect_ratio, Media::StreamFrameRate(stream));
        return Media::MakePictureType(Media::PictureFormat::RGB24, picture, false, type);
    }
    if (codec.codec_type == AVMEDIA_TYPE_AUDIO) {
        if (codec.sample_rate <= 0 || codec.ch_layout.nb_channels <= 0)
            return VFW_E_INVALIDMEDIATYPE;
        return Media::MakePcmType(codec.sample_rate, codec.ch_layout.nb_channels, type);
    }
    return VFW_E_INVALIDMEDIATYPE;
}

} // namespace

const MediaDetector::StreamInfo* MediaDetector::Current() const
{
    // The selection is 0 even while the list is empty, so the upper bound check is what yields
    // nullptr then. The returned pointer is good only under the lock, since put_Filename clears
    // the list.
    if (m_current < 0 || static_cast<std::size_t>(m_current) >= m_streams.size())
        return nullptr;
    return &m_streams[static_cast<std::size_t>(m_current)];
}

template <class T, class Answer>
HRESULT MediaDetector::AnswerFromCurrent(T* out, Answer answer)
{
    if (!out)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    const StreamInfo* stream = Current();
    if (!stream)
        return E_INVALIDARG;
    return answer(*stream, out);
}

// Each call creates and loads a new source filter; none is kept. The lock is held throughout, so
// the name cannot change between choosing the source and loading it.
STDMETHODIMP MediaDetector::get_Filter(IUnknown** pVal)
{
    if (!pVal)
        return E_POINTER;
    *pVal = nullptr;
    std::lock_guard lock(m_lock);
    if (m_fileName.empty())
        return E_INVALIDARG;
    // The source filter RenderFile would choose for the file.
    const std::optional<SourceRule> rule = FilterMapper::Instance().SourceRuleFor(Utf16ToUtf8(m_fileName));
    ComPtr<IFileSourceFilter> source;
    // A file that matches no source rule gets the plain asynchronous file reader.
    HRESULT hr = FilterMapper::Instance().CreateInstance(rule ? rule->source : CLSID_AsyncReader, IID_IFileSourceFilter,
                                                         source.ReleaseAndGetVoidAddressOf());
    if (FAILED(hr))
        return hr;
    hr = source->Load(m_fileName.c_str(), nullptr);
    if (FAILED(hr))
        return hr;
    // The caller receives its own reference; the local one goes when source leaves scope.
    return source->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal));
}

STDMETHODIMP MediaDetector::put_Filter(IUnknown* /*newVal*/) { return E_NOTIMPL; }

STDMETHODIMP MediaDetector::get_OutputStreams(LONG* pVal)
{
    if (!pVal)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    // The name marks an open file, not the list: a file with no usable stream answers 0 with S_OK.
    if (m_fileName.empty())
        return E_INVALIDARG;
    *pVal = static_cast<LONG>(m_streams.size());
    return S_OK;
}

STDMETHODIMP MediaDetector::get_CurrentStream(LONG* pVal)
{
    if (!pVal)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    *pVal = m_current;
    return S_OK;
}

STDMETHODIMP MediaDetector::put_CurrentStream(LONG newVal)
{
    std::lock_guard lock(m_lock);
    // With three streams, 0 to 2 are accepted; a refused value leaves the selection as it was.
    if (newVal < 0 || static_cast<std::size_t>(newVal) >= m_streams.size())
        return E_INVALIDARG;
    m_current = newVal;
    return S_OK;
}

STDMETHODIMP MediaDetector::get_StreamType(GUID* pVal)
{
    return AnswerFromCurrent(pVal, [](const StreamInfo& stream, GUID* type) {
        *type = stream.type.majortype;
        return S_OK;
    });
}

STDMETHODIMP MediaDetector::get_StreamTypeB(BSTR* pVal)
{
    // Cleared here because AnswerFromCurrent returns early without writing to the output when
    // there is no current stream.
    if (pVal)
        *pVal = nullptr;
    return AnswerFromCurrent(pVal, [](const StreamInfo& stream, BSTR* text) {
        // A GUID in braces takes 38 characters and a terminator, 39 in all, so 40 is enough.
        OLECHAR guid[40] = {};
        if (StringFromGUID2(stream.type.majortype, guid, 40) == 0)
            return E_FAIL;
        *text = SysAllocString(guid);
        return *text ? S_OK : E_OUTOFMEMORY;
    });
}

STDMETHODIMP MediaDetector::get_StreamLength(double* pVal)
{
    return AnswerFromCurrent(pVal, [](const StreamInfo& stream, double* seconds) {
        *seconds = stream.seconds;
        return S_OK;
    });
}

STDMETHODIMP MediaDetector::get_Filename(BSTR* pVal)
{
    if (!pVal)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    *pVal = m_fileName.empty() ? nullptr : SysAllocString(m_fileName.c_str());
    // The condition groups as (no name, or a string was allocated): without a file the caller gets
    // a null string and S_OK, and only a failed allocation is an error.
    return m_fileName.empty() || *pVal ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP MediaDetector::put_Filename(BSTR newVal)
{
    if (!newVal)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    // The old state goes before anything can fail, so after a failed call the detector has no file
    // rather than the previous one.
    m_fileName.clear();
    m_streams.clear();
    m_current = 0;
    // The length is taken from the BSTR itself, not from a search for a terminator.
    const std::u16string name(newVal, SysStringLen(newVal));
    const std::string path = Utf16ToUtf8(name);
    std::error_code error;
    // The error_code overload reports trouble without throwing. A directory, a missing file and a
    // failed lookup all end as file not found.
    if (!std::filesystem::is_regular_file(path, error))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    std::unique_ptr<Media::Demuxer> demuxer;
    const HRESULT hr = Media::Demuxer::OpenFile(path.c_str(), &demuxer);
    if (FAILED(hr))
        return hr;
    for (int i = 0; i < demuxer->StreamCount(); ++i) {
        const AVStream& stream = demuxer->Stream(i);
        StreamInfo info;
        // Skipped streams take no index. In a file with video, subtitles and audio, the audio is
        // stream 2 to the demuxer but stream 1 to callers.
        if (FAILED(DecodedTypeOf(stream, &info.type)))
            continue;
        // The cast comes before the division to keep the fraction: at ten million units per
        // second, 25,000,000 gives 2.5, not 2.
        info.seconds = static_cast<double>(demuxer->StreamDuration(i)) / Media::UNITS_PER_SECOND;
        // Other streams keep a frame rate of 0, which get_FrameRate returns with S_OK.
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            info.frameRate = av_q2d(Media::StreamFrameRate(stream));
        m_streams.push_back(std::move(info));
    }
    // Set only after the list is complete, because get_Filter and get_OutputStreams take a
    // non-empty name to mean an open file.
    m_fileName = name;
    return S_OK;
}

STDMETHODIMP MediaDetector::GetBitmapBits(double /*StreamTime*/, LONG* /*pBufferSize*/, char* /*pBuffer*/,
                                          LONG /*Width*/, LONG /*Height*/)
{
    return E_NOTIMPL;
}

STDMETHODIMP MediaDetector::WriteBitmapBits(double /*StreamTime*/, LONG /*Width*/, LONG /*Height*/,
                                            BSTR /*Filename*/)
{
    return E_NOTIMPL;
}

STDMETHODIMP MediaDetector::get_StreamMediaType(AM_MEDIA_TYPE* pVal)
{
    return AnswerFromCurrent(pVal, [](const StreamInfo& stream, AM_MEDIA_TYPE* type) {
        // The copy has its own format block, which the caller must free; it stays valid after
        // another file is set.
        return CopyMediaType(type, &stream.type);
    });
}

STDMETHODIMP MediaDetector::GetSampleGrabber(ISampleGrabber** ppVal)
{
    if (ppVal)
        *ppVal = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP MediaDetector::get_FrameRate(double* pVal)
{
    return AnswerFromCurrent(pVal, [](const StreamInfo& stream, double* rate) {
        *rate = stream.frameRate;
        return S_OK;
    });
}

STDMETHODIMP MediaDetector::EnterBitmapGrabMode(double /*SeekTime*/) { return E_NOTIMPL; }
