/*
 * Narrows the general splitter to MPEG containers and offers its output pins as selectable
 * streams. Count, Info and Enable each take the filter lock and index a fresh list from
 * StreamPins, so an index names the same stream across calls only while that list is unchanged.
 * AcceptsContainer and StreamMediaType adapt the base class, the latter giving subpictures a media
 * type of their own.
 */
#include "Filters/VxMPEGDemuxer/MpegDemuxer.h"

#include "Media/Demuxer.h"
#include "Media/Filters/SplitterOutputPin.h"
#include "Media/Filters/SubpictureMediaType.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <cstring>

namespace {

constexpr DWORD kVideoGroup = 0;
constexpr DWORD kAudioGroup = 1;
// Subpictures carry the video major type but never stand in for the pictures.
constexpr DWORD kSubpictureGroup = 2;

} // namespace

bool MpegDemuxer::AcceptsContainer(Media::ContainerKind kind) const
{
    switch (kind) {
    case Media::ContainerKind::Mpeg1System:
    case Media::ContainerKind::Mpeg2Program:
    case Media::ContainerKind::Mpeg2Transport:
    case Media::ContainerKind::MpegVideo:
    case Media::ContainerKind::MpegAudio:
        return true;
    default:
        return false;
    }
}

HRESULT MpegDemuxer::StreamMediaType(int stream, MediaType* type)
{
    // Subpictures are picked out by their codec parameters first; the base class describes the
    // other streams.
    if (Media::IsSubpictureStream(*Source().Stream(stream).codecpar))
        return Media::MakeSubpictureType(type);
    return Media::SplitterFilter::StreamMediaType(stream, type);
}

STDMETHODIMP MpegDemuxer::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // IAMStreamSelect is a second base with its own method table, so the cast must yield that
    // base's pointer and not the splitter's.
    if (riid == IID_IAMStreamSelect) {
        *ppv = static_cast<IAMStreamSelect*>(this);
        AddRef();
        return S_OK;
    }
    return Media::SplitterFilter::QueryInterface(riid, ppv);
}

// Both bases declare the IUnknown methods. Forwarding them keeps one reference count whichever
// interface a caller holds.
STDMETHODIMP_(ULONG) MpegDemuxer::AddRef() { return Media::SplitterFilter::AddRef(); }
STDMETHODIMP_(ULONG) MpegDemuxer::Release() { return Media::SplitterFilter::Release(); }

STDMETHODIMP MpegDemuxer::Count(DWORD* pcStreams)
{
    if (!pcStreams)
        return E_POINTER;
    std::lock_guard lock(Lock());
    *pcStreams = static_cast<DWORD>(StreamPins().size());
    return S_OK;
}

STDMETHODIMP MpegDemuxer::Info(LONG lIndex, AM_MEDIA_TYPE** ppmt, DWORD* pdwFlags, LCID* plcid, DWORD* pdwGroup,
                               WCHAR** ppszName, IUnknown** ppObject, IUnknown** ppUnk)
{
    std::lock_guard lock(Lock());
    const std::vector<Media::SplitterOutputPin*> pins = StreamPins();
    // S_FALSE marks the end for callers that raise the index until no stream is left. The sign is
    // tested before the cast, which would turn -1 into a huge index.
    if (lIndex < 0 || static_cast<std::size_t>(lIndex) >= pins.size())
        return S_FALSE;
    Media::SplitterOutputPin* pin = pins[static_cast<std::size_t>(lIndex)];
    // Fetched even when ppmt is null, because the group below is derived from it.
    MediaType type;
    if (FAILED(pin->GetMediaType(0, &type)))
        return E_UNEXPECTED;
    // Everything is made before anything is handed out, so a failure leaks nothing.
    AM_MEDIA_TYPE* copy = nullptr;
    if (ppmt && !(copy = type.CreateCopy()))
        return E_OUTOFMEMORY;
    WCHAR* name = nullptr;
    if (ppszName) {
        // Includes the terminating zero: a five-character name takes 12 bytes. The block comes
        // from CoTaskMemAlloc, so the caller frees it with CoTaskMemFree.
        const std::size_t bytes = (pin->Name().size() + 1) * sizeof(char16_t);
        name = static_cast<WCHAR*>(CoTaskMemAlloc(bytes));
        if (!name) {
            DeleteMediaType(copy);
            return E_OUTOFMEMORY;
        }
        std::memcpy(name, pin->Name().c_str(), bytes);
    }
    if (ppmt)
        *ppmt = copy;
    if (ppszName)
        *ppszName = name;
    if (pdwFlags)
        *pdwFlags = pin->IsEnabled() ? AMSTREAMSELECTINFO_ENABLED : 0;
    if (plcid)
        *plcid = 0;
    // The subpicture test must come first, since those types also have the video major type and
    // would land in the video group. Whatever is neither goes to the audio group.
    if (pdwGroup)
        *pdwGroup = Media::IsSubpictureType(type)                  ? kSubpictureGroup
                    : IsEqualGUID(type.majortype, MEDIATYPE_Video) ? kVideoGroup
                                                                   : kAudioGroup;
    if (ppObject) {
        *ppObject = static_cast<IPin*>(pin);
        // The caller receives a reference of its own and has to release it.
        pin->AddRef();
    }
    if (ppUnk)
        *ppUnk = nullptr;
    return S_OK;
}

STDMETHODIMP MpegDemuxer::Enable(LONG lIndex, DWORD dwFlags)
{
    std::lock_guard lock(Lock());
    const std::vector<Media::SplitterOutputPin*> pins = StreamPins();
    // Tested before the index, so with this flag lIndex is ignored, even when out of range.
    if (dwFlags & AMSTREAMSELECTENABLE_ENABLEALL) {
        for (Media::SplitterOutputPin* pin : pins)
            pin->Enable(true);
        return S_OK;
    }
    // Unlike Info, an index out of range is an error here. With a valid index, flags of 0 turn
    // that stream off.
    if (lIndex < 0 || static_cast<std::size_t>(lIndex) >= pins.size())
        return E_INVALIDARG;
    // Each stream has a pin of its own: enabling one leaves the others as they are.
    pins[static_cast<std::size_t>(lIndex)]->Enable((dwFlags & AMSTREAMSELECTENABLE_ENABLE) != 0);
    return S_OK;
}
