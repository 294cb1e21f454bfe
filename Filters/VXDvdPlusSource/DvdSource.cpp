/*
 * Serves a DVD folder through a splitter: Load opens the disc, SelectTitle and SelectChapter
 * record a choice, and ApplySelection turns that choice into a byte stream for the base class to
 * demux. The choice (m_title, m_chapter) is kept apart from what the pins carry (m_applied and its
 * companions), so choosing changes nothing on the pins. The overrides that rank, type and time the
 * streams read the applied state, which is therefore set before the bytes are opened. The getters
 * check their out pointers, then pass a lambda to one of the Answer templates, which takes the
 * lock and does the lookup.
 */
#include "Filters/VXDvdPlusSource/DvdSource.h"

#include "Filters/VXDvdPlusSource/DvdOutputPin.h"
#include "Filters/VXDvdPlusSource/DvdSourcePath.h"
#include "Media/Demuxer.h"
#include "Media/Filters/SubpictureMediaType.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/Win32/CodePageText.h"

#include <algorithm>
#include <cstring>

namespace {

// The pins' order: video, then audio and subpictures by their number in the title.
constexpr int VIDEO_RANK = 0;
// A base plus the stream's place in its list gives the rank. DVD-Video allows a title 8 audio and
// 32 subpicture streams, so steps of 100 keep the groups from overlapping.
constexpr int AUDIO_RANK = 100;
constexpr int SUBPICTURE_RANK = 200;
constexpr int OTHER_RANK = 300;

} // namespace

DvdSource::DvdSource() : Media::SplitterFilter(CLSID_VxDvdPlusSource, false) {}

// The demuxer reads through m_bytes: it goes first.
DvdSource::~DvdSource() { CloseSource(); }

STDMETHODIMP DvdSource::QueryInterface(REFIID riid, void** ppv)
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
        return Media::SplitterFilter::QueryInterface(riid, ppv);
    AddRef();
    return S_OK;
}

// The filter inherits IUnknown along several paths. One override for all of them, forwarded to the
// base class, gives every interface the same reference count.
STDMETHODIMP_(ULONG) DvdSource::AddRef() { return Media::SplitterFilter::AddRef(); }
STDMETHODIMP_(ULONG) DvdSource::Release() { return Media::SplitterFilter::Release(); }

// Works on locals until the disc is open, so a failed Load leaves the filter unchanged and may be
// tried again. After a success the disc is not replaced: a second Load gives E_UNEXPECTED. That
// keeps m_applied, which points into the disc's title list, valid for the filter's life.
STDMETHODIMP DvdSource::Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* /*pmt*/)
{
    if (!pszFileName)
        return E_POINTER;
    std::lock_guard lock(Lock());
    if (State() != State_Stopped || m_disc)
        return E_UNEXPECTED;
    std::string folder;
    HRESULT hr = Dvd::FolderOfIfoPath(Utf16ToUtf8(pszFileName), &folder);
    if (FAILED(hr))
        return hr;
    std::unique_ptr<Dvd::Disc> disc;
    hr = Dvd::Disc::Open(folder, &disc);
    if (FAILED(hr))
        return hr;
    m_disc = std::move(disc);
    m_fileName = pszFileName;
    // The first title as a whole is the choice until the caller makes another. It reaches the pins
    // only through ApplySelection.
    m_title = 0;
    m_chapter = -1;
    return S_OK;
}

// The caller owns the returned name and frees it with CoTaskMemFree. The out pointer is cleared
// first, so a failure leaves it null.
STDMETHODIMP DvdSource::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    if (!ppszFileName)
        return E_POINTER;
    *ppszFileName = nullptr;
    std::lock_guard lock(Lock());
    if (!m_disc)
        return E_FAIL;
    // In bytes, with the terminating null: a name of 10 characters takes 22.
    const std::size_t bytes = (m_fileName.size() + 1) * sizeof(char16_t);
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, m_fileName.c_str(), bytes);
    // No media type was kept by Load, so the caller gets an empty one.
    if (pmt)
        *pmt = AM_MEDIA_TYPE{};
    *ppszFileName = copy;
    return S_OK;
}

// Titles count from 0. Null stands both for a number out of range and for no disc, so a caller
// that must tell them apart checks m_disc first. The callers hold the lock.
const Dvd::Title* DvdSource::TitleAt(LONG title) const
{
    if (!m_disc || title < 0 || static_cast<std::size_t>(title) >= m_disc->Titles().size())
        return nullptr;
    return &m_disc->Titles()[static_cast<std::size_t>(title)];
}

template <typename Answer> HRESULT DvdSource::AnswerDisc(Answer answer)
{
    std::lock_guard lock(Lock());
    if (!m_disc)
        return E_UNEXPECTED;
    answer(*m_disc);
    return S_OK;
}

// Before Load this gives E_INVALIDARG, not AnswerDisc's E_UNEXPECTED, because TitleAt finds no
// title without a disc.
template <typename Answer> HRESULT DvdSource::AnswerTitle(LONG title, Answer answer)
{
    std::lock_guard lock(Lock());
    const Dvd::Title* found = TitleAt(title);
    if (!found)
        return E_INVALIDARG;
    answer(*found);
    return S_OK;
}

// Passes on the title and not the chapter, since -1 has no chapter entry and a chapter's start
// needs the durations before it. A title with 12 chapters accepts -1 to 11.
template <typename Answer> HRESULT DvdSource::AnswerChapter(LONG title, LONG chapter, Answer answer)
{
    std::lock_guard lock(Lock());
    const Dvd::Title* found = TitleAt(title);
    if (!found || chapter < -1 || chapter >= static_cast<LONG>(found->chapters.size()))
        return E_INVALIDARG;
    answer(*found);
    return S_OK;
}

// The pointer to member picks the title's audio or subpicture list, so one range check serves
// both. The stream argument is an index into that list, not a program stream id.
template <typename Stream, typename Answer>
HRESULT DvdSource::AnswerStream(LONG title, LONG stream, std::vector<Stream> Dvd::Title::*streams, Answer answer)
{
    std::lock_guard lock(Lock());
    const Dvd::Title* found = TitleAt(title);
    if (!found || stream < 0 || static_cast<std::size_t>(stream) >= (found->*streams).size())
        return E_INVALIDARG;
    answer((found->*streams)[static_cast<std::size_t>(stream)]);
    return S_OK;
}

STDMETHODIMP DvdSource::GetVolumeInfo(LONG* titleSetCount, LONG* discSide, LONG* regionMask)
{
    // All pointers are checked before the lookup, and the lambda runs only if that succeeds, so a
    // failed call writes none of the results.
    if (!titleSetCount || !discSide || !regionMask)
        return E_POINTER;
    return AnswerDisc([&](const Dvd::Disc& disc) {
        *titleSetCount = disc.Volume().titleSets;
        *discSide = disc.Volume().discSide;
        *regionMask = disc.Volume().regionMask;
    });
}

STDMETHODIMP DvdSource::GetTitleLocation(LONG title, LONG* titleSet, LONG* titleInSet)
{
    if (!titleSet || !titleInSet)
        return E_POINTER;
    return AnswerTitle(title, [&](const Dvd::Title& found) {
        *titleSet = found.titleSet;
        *titleInSet = found.titleInSet;
    });
}

STDMETHODIMP DvdSource::GetAngleCount(LONG title, LONG* angleCount)
{
    if (!angleCount)
        return E_POINTER;
    return AnswerTitle(title, [&](const Dvd::Title& found) { *angleCount = found.angles; });
}

STDMETHODIMP DvdSource::GetTitleSetCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    return AnswerDisc([&](const Dvd::Disc& disc) { *count = disc.Volume().titleSets; });
}

STDMETHODIMP DvdSource::GetTitleCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    return AnswerDisc([&](const Dvd::Disc& disc) { *count = static_cast<LONG>(disc.Titles().size()); });
}

STDMETHODIMP DvdSource::GetTitleDuration(LONG title, LONG /*reserved*/, LONGLONG* duration, LONG /*reserved2*/)
{
    if (!duration)
        return E_POINTER;
    return AnswerTitle(title, [&](const Dvd::Title& found) { *duration = found.duration; });
}

STDMETHODIMP DvdSource::GetAudioStreamCount(LONG title, LONG* count)
{
    if (!count)
        return E_POINTER;
    return AnswerTitle(title, [&](const Dvd::Title& found) { *count = static_cast<LONG>(found.audio.size()); });
}

STDMETHODIMP DvdSource::GetSubpictureStreamCount(LONG title, LONG* count)
{
    if (!count)
        return E_POINTER;
    return AnswerTitle(title, [&](const Dvd::Title& found) { *count = static_cast<LONG>(found.subpictures.size()); });
}

STDMETHODIMP DvdSource::GetAudioLanguage(LONG title, LONG stream, LONG* language)
{
    if (!language)
        return E_POINTER;
    return AnswerStream(title, stream, &Dvd::Title::audio,
                        [&](const Dvd::AudioStream& audio) { *language = audio.language; });
}

STDMETHODIMP DvdSource::GetProgramChainCount(LONG title, LONG* count)
{
    if (!count)
        return E_POINTER;
    return AnswerTitle(title, [&](const Dvd::Title& found) { *count = found.programChains; });
}

STDMETHODIMP DvdSource::GetSubpictureLanguage(LONG title, LONG stream, LONG* language)
{
    if (!language)
        return E_POINTER;
    return AnswerStream(title, stream, &Dvd::Title::subpictures,
                        [&](const Dvd::SubpictureStream& subpicture) { *language = subpicture.language; });
}

STDMETHODIMP DvdSource::GetChapterCount(LONG title, LONG* count)
{
    if (!count)
        return E_POINTER;
    return AnswerTitle(title, [&](const Dvd::Title& found) { *count = static_cast<LONG>(found.chapters.size()); });
}

STDMETHODIMP DvdSource::GetChapterDuration(LONG title, LONG chapter, LONG /*reserved*/, LONGLONG* duration)
{
    if (!duration)
        return E_POINTER;
    // For -1 the length is the title's own, not a sum over the chapters.
    return AnswerChapter(title, chapter, [&](const Dvd::Title& found) {
        *duration = chapter < 0 ? found.duration : found.chapters[static_cast<std::size_t>(chapter)].duration;
    });
}

STDMETHODIMP DvdSource::GetVideoAttributes(LONG title, LONG* width, LONG* height, LONG* aspectX, LONG* aspectY,
                                           LONG* frameRate1000, LONG* mpegVersion, LONG* isPal, LONG* isLetterboxed)
{
    if (!width || !height || !aspectX || !aspectY || !frameRate1000 || !mpegVersion || !isPal || !isLetterboxed)
        return E_POINTER;
    return AnswerTitle(title, [&](const Dvd::Title& found) {
        const Dvd::Video& video = found.video;
        *width = video.width;
        *height = video.height;
        *aspectX = video.aspectX;
        *aspectY = video.aspectY;
        *frameRate1000 = video.frameRate1000;
        *mpegVersion = video.mpegVersion;
        *isPal = video.pal ? 1 : 0;
        *isLetterboxed = video.letterboxed ? 1 : 0;
    });
}

// Reports the recorded choice, which may differ from what the pins carry until ApplySelection has
// run. The disc itself is not needed: AnswerDisc is used for its lock and its check that one is
// open.
STDMETHODIMP DvdSource::GetSelection(LONG* title, LONG* chapter)
{
    if (!title || !chapter)
        return E_POINTER;
    return AnswerDisc([&](const Dvd::Disc&) {
        *title = m_title;
        *chapter = m_chapter;
    });
}

STDMETHODIMP DvdSource::GetMainTitle(LONG* title)
{
    if (!title)
        return E_POINTER;
    return AnswerDisc([&](const Dvd::Disc& disc) {
        const std::vector<Dvd::Title>& titles = disc.Titles();
        std::size_t longest = 0;
        // The comparison is strict, so the first of equally long titles wins: durations of 40, 90
        // and 90 minutes give title 1. The search starts from title 0, which is also the answer
        // for an empty list.
        for (std::size_t i = 1; i < titles.size(); ++i)
            if (titles[i].duration > titles[longest].duration)
                longest = i;
        *title = static_cast<LONG>(longest);
    });
}

STDMETHODIMP DvdSource::GetChapterStart(LONG title, LONG chapter, LONG /*reserved*/, LONGLONG* start)
{
    if (!start)
        return E_POINTER;
    return AnswerChapter(title, chapter, [&](const Dvd::Title& found) {
        // Adds up the chapters before the asked one: with chapters of 300, 200 and 400 seconds,
        // chapter 2 starts at 500 seconds. For chapter 0 and for -1 the loop does not run and the
        // start is 0.
        REFERENCE_TIME at = 0;
        for (LONG c = 0; c < chapter; ++c)
            at += found.chapters[static_cast<std::size_t>(c)].duration;
        *start = at;
    });
}

STDMETHODIMP DvdSource::GetAudioAttributes(LONG title, LONG stream, LONG* format, LONG* channels, LONG* sampleRate,
                                           LONG* bitsPerSample)
{
    if (!format || !channels || !sampleRate || !bitsPerSample)
        return E_POINTER;
    return AnswerStream(title, stream, &Dvd::Title::audio, [&](const Dvd::AudioStream& audio) {
        *format = audio.format;
        *channels = audio.channels;
        *sampleRate = audio.sampleRate;
        *bitsPerSample = audio.bitsPerSample;
    });
}

// The stream argument is the place in the title's list; streamNumber receives the program stream
// id, the number LabelPins matches against the demuxer's streams.
STDMETHODIMP DvdSource::GetSubpictureAttributes(LONG title, LONG stream, LONG* codingMode, LONG* type,
                                                LONG* languageExtension, LONG* streamNumber)
{
    if (!codingMode || !type || !languageExtension || !streamNumber)
        return E_POINTER;
    return AnswerStream(title, stream, &Dvd::Title::subpictures, [&](const Dvd::SubpictureStream& subpicture) {
        *codingMode = subpicture.codingMode;
        *type = subpicture.type;
        *languageExtension = subpicture.languageExtension;
        *streamNumber = subpicture.streamId;
    });
}

// Records the choice in any filter state; a change of title drops an earlier chapter choice.
STDMETHODIMP DvdSource::SelectTitle(LONG title)
{
    std::lock_guard lock(Lock());
    if (!m_disc)
        return E_UNEXPECTED;
    if (!TitleAt(title))
        return E_INVALIDARG;
    m_title = title;
    m_chapter = -1;
    return S_OK;
}

STDMETHODIMP DvdSource::SelectChapter(LONG title, LONG chapter)
{
    std::lock_guard lock(Lock());
    if (!m_disc)
        return E_UNEXPECTED;
    const Dvd::Title* found = TitleAt(title);
    if (!found || chapter >= static_cast<LONG>(found->chapters.size()))
        return E_INVALIDARG;
    m_title = title;
    // Any negative chapter is stored as -1, so that ApplySelection's comparison with
    // m_appliedChapter recognises the whole title however it was asked for.
    m_chapter = chapter < 0 ? -1 : chapter;
    return S_OK;
}

// Replaces the open stream by the chosen one: close the old bytes, build new ones from the
// selected cells, open them, limit the stop position and number the pins. It needs a stopped
// filter with no pin connected, unless the choice is already applied.
STDMETHODIMP DvdSource::ApplySelection()
{
    std::lock_guard lock(Lock());
    if (!m_disc)
        return E_UNEXPECTED;
    const Dvd::Title* title = TitleAt(m_title);
    // Comes before the state and connection checks, so applying the same choice again succeeds
    // even while the filter runs.
    if (m_applied == title && m_appliedChapter == m_chapter && IsOpen())
        return S_OK;
    if (State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    // Connected pins would keep types of the old selection.
    for (Media::SplitterOutputPin* pin : StreamPins())
        if (pin->IsConnected())
            return VFW_E_ALREADY_CONNECTED;
    // The old selection is given up here. If a later step fails, the filter stays without a stream
    // and with m_applied null; the old one does not come back.
    CloseSource();
    m_bytes.reset();
    m_applied = nullptr;
    const Dvd::CellSelection cells = Dvd::SelectCells(*title, m_chapter);
    std::vector<int> subpictureIds;
    // Each id is wanted once, in list order, because every id given to TitleBytes gets an
    // announcing pack of its own. Ids 0x20, -1, 0x21, 0x20 leave 0x20 and 0x21.
    for (const Dvd::SubpictureStream& subpicture : title->subpictures)
        if (subpicture.streamId >= 0 &&
            std::find(subpictureIds.begin(), subpictureIds.end(), subpicture.streamId) == subpictureIds.end())
            subpictureIds.push_back(subpicture.streamId);
    std::unique_ptr<Dvd::TitleBytes> bytes;
    HRESULT hr = Dvd::TitleBytes::Open(m_disc->Reader(), title->titleSet, cells.cells, subpictureIds, &bytes);
    if (FAILED(hr))
        return hr;
    // Must be set before OpenBytes: StreamMediaType turns down audio and subpictures while
    // m_applied is null, PinRank could not order them, and StreamEnd reports m_appliedDuration.
    m_bytes = std::move(bytes);
    m_applied = title;
    m_appliedChapter = m_chapter;
    m_appliedDuration = cells.duration;
    // TitleBytes moves the time stamps so that the selection starts at ORIGIN and not at 0, so the
    // base class is told that origin.
    hr = OpenBytes(*m_bytes, Dvd::TitleBytes::ORIGIN);
    // The bytes run on past the selection's end: the stream stops there.
    LONGLONG stop = cells.duration;
    if (SUCCEEDED(hr))
        hr = SetPositions(nullptr, AM_SEEKING_NoPositioning, &stop, AM_SEEKING_AbsolutePositioning);
    // Closes the demuxer before freeing the bytes under it. Clearing m_applied makes the next call
    // try again instead of taking the choice as applied.
    if (FAILED(hr)) {
        CloseSource();
        m_bytes.reset();
        m_applied = nullptr;
        return hr;
    }
    // Comes last, since it goes through the pins and asks each for its stream.
    LabelPins();
    return S_OK;
}

HRESULT DvdSource::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    // With a selection of 600 seconds, an absolute 700 becomes 600, and the caller's variable is
    // changed too. Null pointers and other kinds of positioning pass through unchanged, as does
    // everything while no selection is applied.
    const auto clamp = [this](LONGLONG* position, DWORD flags) {
        if (position && (flags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning &&
            *position > m_appliedDuration && m_applied)
            *position = m_appliedDuration;
    };
    clamp(current, currentFlags);
    clamp(stop, stopFlags);
    return Media::SplitterFilter::SetPositions(current, currentFlags, stop, stopFlags);
}

// The first match wins, so when several list entries share one id, the stream gets the number of
// the earliest.
template <typename Stream> int DvdSource::IndexOf(const std::vector<Stream>& streams, int streamId)
{
    for (std::size_t i = 0; i < streams.size(); ++i)
        if (streams[i].streamId == streamId)
            return static_cast<int>(i);
    return -1;
}

int DvdSource::AudioIndexOf(const Dvd::Title& title, int streamId) { return IndexOf(title.audio, streamId); }

int DvdSource::SubpictureIndexOf(const Dvd::Title& title, int streamId)
{
    return IndexOf(title.subpictures, streamId);
}

// Gives each pin its number in the title. The demuxer's own stream index will not do, because its
// order need not be the title's, so streams are matched by program stream id. Needs m_applied to
// be set.
void DvdSource::LabelPins()
{
    for (Media::SplitterOutputPin* pin : StreamPins()) {
        const AVStream& stream = Source().Stream(pin->Stream());
        // The cast relies on CreateOutputPin making every pin a DvdOutputPin.
        auto* dvdPin = static_cast<DvdOutputPin*>(pin);
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            dvdPin->SetTitleStream(DvdOutputPin::Kind::Audio, AudioIndexOf(*m_applied, stream.id));
        else if (Media::IsSubpictureStream(*stream.codecpar))
            dvdPin->SetTitleStream(DvdOutputPin::Kind::Subpicture, SubpictureIndexOf(*m_applied, stream.id));
        else
            dvdPin->SetTitleStream(DvdOutputPin::Kind::Video, -1);
    }
}

// Title VOBs are MPEG program streams, so no other container is taken.
bool DvdSource::AcceptsContainer(Media::ContainerKind kind) const
{
    return kind == Media::ContainerKind::Mpeg2Program || kind == Media::ContainerKind::Mpeg1System;
}

// Orders the pins by the title's lists and not by the order in which the demuxer met the streams:
// the second listed audio stream ranks 101, the first subpicture 200, and a stream in neither list
// 300.
int DvdSource::PinRank(int stream) const
{
    const AVStream& found = Source().Stream(stream);
    if (found.codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
        return VIDEO_RANK;
    if (!m_applied)
        return OTHER_RANK;
    if (const int audio = AudioIndexOf(*m_applied, found.id); audio >= 0)
        return AUDIO_RANK + audio;
    if (const int subpicture = SubpictureIndexOf(*m_applied, found.id); subpicture >= 0)
        return SUBPICTURE_RANK + subpicture;
    return OTHER_RANK;
}

REFERENCE_TIME DvdSource::StreamEnd(int /*stream*/) const { return m_appliedDuration; }

std::unique_ptr<Media::SplitterOutputPin> DvdSource::CreateOutputPin(std::u16string name)
{
    return std::make_unique<DvdOutputPin>(this, std::move(name));
}

// Refuses streams the title does not list, builds subpicture types itself, and leaves the rest to
// the base class, whose video type is then corrected.
HRESULT DvdSource::StreamMediaType(int stream, MediaType* type)
{
    const AVStream& found = Source().Stream(stream);
    const AVCodecParameters& parameters = *found.codecpar;
    // Streams the title's program chain does not list get no pin.
    if (parameters.codec_type == AVMEDIA_TYPE_AUDIO && (!m_applied || AudioIndexOf(*m_applied, found.id) < 0))
        return VFW_E_UNSUPPORTED_STREAM;
    if (Media::IsSubpictureStream(parameters)) {
        if (!m_applied || SubpictureIndexOf(*m_applied, found.id) < 0)
            return VFW_E_UNSUPPORTED_STREAM;
        // The palette travels as the format block: a DVD subpicture stream holds only colour
        // indexes, and the colours themselves come from the title's tables.
        const HRESULT hr = Media::MakeSubpictureType(type);
        return FAILED(hr) ? hr : type->SetFormat(m_applied->palette.data(), Media::SUBPICTURE_PALETTE_BYTES);
    }
    const HRESULT hr = Media::SplitterFilter::StreamMediaType(stream, type);
    // The title set's tables say how the picture is shown, whatever the stream's header claims.
    auto* format = type->formattype == FORMAT_MPEG2Video ? type->FormatAs<MPEG2VIDEOINFO>() : nullptr;
    // Only an MPEG-2 video format block is changed; other types leave as the base class made them.
    // The shape must come from the title because 4:3 and 16:9 DVD pictures share the same pixel
    // size.
    if (SUCCEEDED(hr) && m_applied && format) {
        format->hdr.dwPictAspectRatioX = static_cast<DWORD>(m_applied->video.aspectX);
        format->hdr.dwPictAspectRatioY = static_cast<DWORD>(m_applied->video.aspectY);
    }
    return hr;
}
