// Media-type queries and tests, and the stream description records.

#include "Ravlo2/Engine/GraphUtilities.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Ravlo2/Engine/GraphUtilitiesDetail.h"

using GraphUtilitiesDetail::MediaTypePtr;
using GraphUtilitiesDetail::NextMediaType;
using GraphUtilitiesDetail::VideoBitmapHeader;

namespace {

constexpr std::array<DWORD, 16> DivXFourCCs = {
    MAKEFOURCC('D', 'X', '5', '0'), MAKEFOURCC('D', 'I', 'V', '1'), MAKEFOURCC('D', 'I', 'V', '2'),
    MAKEFOURCC('D', 'I', 'V', '3'), MAKEFOURCC('D', 'I', 'V', '4'), MAKEFOURCC('D', 'I', 'V', '5'),
    MAKEFOURCC('D', 'I', 'V', '6'), MAKEFOURCC('D', 'I', 'V', 'X'), MAKEFOURCC('M', '2', '6', '1'),
    MAKEFOURCC('M', '2', '6', '3'), MAKEFOURCC('M', '4', 'S', '2'), MAKEFOURCC('3', 'I', 'V', '0'),
    MAKEFOURCC('3', 'I', 'V', '1'), MAKEFOURCC('3', 'I', 'V', '2'), MAKEFOURCC('3', 'I', 'V', 'D'),
    MAKEFOURCC('3', 'I', 'V', 'X'),
};

constexpr std::array<DWORD, 30> Mpeg4Part2FourCCs = {
    MAKEFOURCC('D', 'X', '5', '0'), MAKEFOURCC('D', 'I', 'V', '3'), MAKEFOURCC('D', 'I', 'V', '4'),
    MAKEFOURCC('D', 'I', 'V', '5'), MAKEFOURCC('D', 'I', 'V', '6'), MAKEFOURCC('D', 'I', 'V', 'X'),
    MAKEFOURCC('d', 'i', 'v', 'x'), MAKEFOURCC('M', 'P', '4', 'V'), MAKEFOURCC('m', 'p', '4', 'v'),
    MAKEFOURCC('M', 'P', '4', 'S'), MAKEFOURCC('m', 'p', '4', 's'), MAKEFOURCC('x', 'v', 'i', 'd'),
    MAKEFOURCC('X', 'V', 'I', 'D'), MAKEFOURCC('X', 'V', 'I', 'X'), MAKEFOURCC('R', 'M', 'P', '4'),
    MAKEFOURCC('A', 'M', 'P', '4'), MAKEFOURCC('N', 'D', 'I', 'G'), MAKEFOURCC('D', 'M', '4', 'V'),
    MAKEFOURCC('A', 'P', '4', '1'), MAKEFOURCC('C', 'O', 'L', '0'), MAKEFOURCC('C', 'O', 'L', '1'),
    MAKEFOURCC('S', 'A', 'N', '3'), MAKEFOURCC('3', 'I', 'V', '0'), MAKEFOURCC('3', 'I', 'V', '1'),
    MAKEFOURCC('3', 'I', 'V', '2'), MAKEFOURCC('3', 'I', 'V', '3'), MAKEFOURCC('3', 'I', 'V', 'D'),
    MAKEFOURCC('3', 'I', 'V', 'X'), MAKEFOURCC('Z', 'R', 'V', '5'), MAKEFOURCC('z', 'r', 'v', '5'),
};

const std::array<GUID, 23> UncompressedSubtypes = {
    MEDIASUBTYPE_RGB1, MEDIASUBTYPE_RGB4, MEDIASUBTYPE_RGB8, MEDIASUBTYPE_RGB565, MEDIASUBTYPE_RGB555,
    MEDIASUBTYPE_RGB24, MEDIASUBTYPE_RGB32, MEDIASUBTYPE_ARGB32, MEDIASUBTYPE_AYUV, MEDIASUBTYPE_UYVY,
    MEDIASUBTYPE_Y411, MEDIASUBTYPE_Y41P, MEDIASUBTYPE_Y211, MEDIASUBTYPE_YUY2, MEDIASUBTYPE_YVYU,
    MEDIASUBTYPE_YUYV, MEDIASUBTYPE_IF09, MEDIASUBTYPE_IYUV, MEDIASUBTYPE_YV12, MEDIASUBTYPE_YVU9,
    MEDIASUBTYPE_CPLA, MEDIASUBTYPE_CLPL, MEDIASUBTYPE_PCM,
};

const std::array<GUID, 4> DVVideoSubtypes = {
    MediaSubtypeFromFourCC(MAKEFOURCC('D', 'V', 'C', 'S')),
    MediaSubtypeFromFourCC(MAKEFOURCC('D', 'V', 'S', 'D')),
    MEDIASUBTYPE_dvsd,
    MEDIASUBTYPE_dvhd,
};

template <class List, class T>
bool Contains(const List& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Copies the type's DVINFO when it carries exactly one.
void CopyDVInfo(const AM_MEDIA_TYPE& mt, DVINFO* dvInfo)
{
    if (mt.formattype == FORMAT_DvInfo && mt.cbFormat == sizeof(DVINFO) && mt.pbFormat)
        std::memcpy(dvInfo, mt.pbFormat, sizeof(DVINFO));
}

// Fills a VIDEOINFOHEADER2 from a video format block: S_OK, or S_FALSE for a
// format (or a block length) that is not read.
HRESULT VideoInfo2FromType(const AM_MEDIA_TYPE& mt, VIDEOINFOHEADER2* info)
{
    const bool videoInfo = (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER)) ||
                           (mt.formattype == FORMAT_MPEGVideo && mt.cbFormat >= sizeof(MPEG1VIDEOINFO));
    const bool videoInfo2 = (mt.formattype == FORMAT_VideoInfo2 && mt.cbFormat >= sizeof(VIDEOINFOHEADER2)) ||
                            (mt.formattype == FORMAT_MPEG2Video && mt.cbFormat >= sizeof(MPEG2VIDEOINFO));
    if (!mt.pbFormat || (!videoInfo && !videoInfo2))
        return S_FALSE;
    if (videoInfo) {
        VIDEOINFOHEADER vih;
        std::memcpy(&vih, mt.pbFormat, sizeof(vih));
        info->rcSource = vih.rcSource;
        info->rcTarget = vih.rcTarget;
        info->dwBitRate = vih.dwBitRate;
        info->dwBitErrorRate = vih.dwBitErrorRate;
        info->AvgTimePerFrame = vih.AvgTimePerFrame;
        info->bmiHeader = vih.bmiHeader;
        if (vih.rcTarget.right != 0 && vih.rcTarget.bottom != 0) {
            info->dwPictAspectRatioX = static_cast<DWORD>(vih.rcTarget.right);
            info->dwPictAspectRatioY = static_cast<DWORD>(vih.rcTarget.bottom);
        } else if (vih.rcSource.right != 0 && vih.rcSource.bottom != 0) {
            info->dwPictAspectRatioX = static_cast<DWORD>(vih.rcSource.right);
            info->dwPictAspectRatioY = static_cast<DWORD>(vih.rcSource.bottom);
        } else if (vih.bmiHeader.biWidth != 0 && vih.bmiHeader.biHeight != 0) {
            info->dwPictAspectRatioX = static_cast<DWORD>(vih.bmiHeader.biWidth);
            info->dwPictAspectRatioY = static_cast<DWORD>(vih.bmiHeader.biHeight);
        }
        return S_OK;
    }
    std::memcpy(info, mt.pbFormat, sizeof(VIDEOINFOHEADER2));
    if (info->dwPictAspectRatioX == 0 || info->dwPictAspectRatioY == 0) {
        info->dwPictAspectRatioX = static_cast<DWORD>(info->bmiHeader.biWidth);
        info->dwPictAspectRatioY = static_cast<DWORD>(info->bmiHeader.biHeight);
    }
    return S_OK;
}

// The first offered type that passes the test, or S_FALSE; errors of the enumeration.
template <class Test>
HRESULT FirstOfferedType(IEnumMediaTypes* types, Test test, MediaTypePtr* found)
{
    MediaTypePtr mt;
    HRESULT hr;
    while ((hr = NextMediaType(types, &mt)) == S_OK) {
        if (mt && test(*mt)) {
            *found = std::move(mt);
            return S_OK;
        }
    }
    return FAILED(hr) ? hr : S_FALSE;
}

// The same for the types the pin offers.
template <class Test>
HRESULT FirstOfferedType(IPin* pin, Test test, MediaTypePtr* found)
{
    ComPtr<IEnumMediaTypes> types;
    const HRESULT hr = pin->EnumMediaTypes(&types);
    if (FAILED(hr))
        return hr;
    return FirstOfferedType(types.Get(), test, found);
}

} // namespace

HRESULT DetectDVStream(IPin* pin, DVStreamKind* kind, DVINFO* dvInfo)
{
    if (!pin || !kind || !dvInfo)
        return E_POINTER;
    *kind = DVStreamKind_None;
    std::memset(dvInfo, 0, sizeof(DVINFO));
    ComPtr<IEnumMediaTypes> types;
    HRESULT hr = pin->EnumMediaTypes(&types);
    if (FAILED(hr))
        return hr;
    MediaTypePtr first;
    hr = NextMediaType(types, &first);
    if (FAILED(hr))
        return hr;
    if (hr != S_OK || !first)
        return S_FALSE;
    if (first->majortype == MEDIATYPE_Video && Contains(DVVideoSubtypes, first->subtype)) {
        *kind = DVStreamKind_Video;
        CopyDVInfo(*first, dvInfo);
        return S_OK;
    }
    if (first->majortype == MEDIATYPE_Interleaved) {
        *kind = DVStreamKind_Interleaved;
        CopyDVInfo(*first, dvInfo);
        return S_OK;
    }
    return S_FALSE;
}

HRESULT GetFirstPinMediaType(IPin* pin, AM_MEDIA_TYPE* mt)
{
    if (!pin || !mt)
        return E_POINTER;
    std::memset(mt, 0, sizeof(*mt));
    PIN_DIRECTION direction = PINDIR_OUTPUT;
    if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_INPUT)
        return S_FALSE;
    MediaTypePtr first;
    const HRESULT hr = FirstOfferedType(pin, [](const AM_MEDIA_TYPE&) { return true; }, &first);
    if (hr != S_OK)
        return hr;
    return CopyMediaType(mt, first.get());
}

HRESULT GetPinWaveFormat(IPin* pin, WAVEFORMATEX* format)
{
    if (!pin || !format)
        return E_POINTER;
    MediaTypePtr found;
    // A block shorter than WAVEFORMATEX is no wave format: reading it would overrun.
    const HRESULT hr = FirstOfferedType(
        pin,
        [](const AM_MEDIA_TYPE& mt) {
            return mt.majortype == MEDIATYPE_Audio && mt.formattype == FORMAT_WaveFormatEx && mt.pbFormat &&
                   mt.cbFormat >= sizeof(WAVEFORMATEX);
        },
        &found);
    if (hr != S_OK)
        return hr;
    std::memcpy(format, found->pbFormat, sizeof(WAVEFORMATEX));
    return S_OK;
}

HRESULT IsDivXFourCC(DWORD fourCC) { return Contains(DivXFourCCs, fourCC) ? S_OK : S_FALSE; }

HRESULT IsMpeg4Part2FourCC(DWORD fourCC) { return Contains(Mpeg4Part2FourCCs, fourCC) ? S_OK : S_FALSE; }

HRESULT GetMpeg4Part2FourCC(const AM_MEDIA_TYPE* mt, DWORD* fourCC)
{
    if (!mt)
        return E_POINTER;
    const BITMAPINFOHEADER* header = VideoBitmapHeader(*mt);
    if (!header)
        return E_FAIL;
    DWORD compression = 0;
    std::memcpy(&compression, &header->biCompression, sizeof(compression));
    if (IsMpeg4Part2FourCC(compression) != S_OK)
        return S_FALSE;
    if (fourCC)
        *fourCC = compression;
    return S_OK;
}

HRESULT GetPinVideoInfo2(IPin* pin, VIDEOINFOHEADER2* info)
{
    if (!pin || !info)
        return E_POINTER;
    std::memset(info, 0, sizeof(*info));
    AM_MEDIA_TYPE connected = {};
    if (SUCCEEDED(pin->ConnectionMediaType(&connected))) {
        const HRESULT hr = VideoInfo2FromType(connected, info);
        FreeMediaType(connected);
        return hr;
    }
    PIN_DIRECTION direction = PINDIR_INPUT;
    if (FAILED(pin->QueryDirection(&direction)) || direction != PINDIR_OUTPUT)
        return S_FALSE;
    ComPtr<IEnumMediaTypes> types;
    HRESULT hr = pin->EnumMediaTypes(&types);
    if (FAILED(hr))
        return hr;
    MediaTypePtr chosen;
    hr = FirstOfferedType(
        types,
        [](const AM_MEDIA_TYPE& mt) {
            return mt.formattype == FORMAT_VideoInfo2 || mt.formattype == FORMAT_MPEG2Video;
        },
        &chosen);
    if (FAILED(hr))
        return hr;
    if (hr != S_OK) {
        hr = types->Reset();
        if (FAILED(hr))
            return hr;
        hr = FirstOfferedType(types, [](const AM_MEDIA_TYPE&) { return true; }, &chosen);
        if (FAILED(hr))
            return hr;
        if (hr != S_OK)
            return E_FAIL;
    }
    return VideoInfo2FromType(*chosen, info);
}

bool IsUncompressedSubtype(REFGUID subtype) { return Contains(UncompressedSubtypes, subtype); }

HRESULT CheckVideoMediaType(const AM_MEDIA_TYPE* mt, DWORD flags, const std::vector<GUID>* subtypes)
{
    if (!mt)
        return E_POINTER;
    if (mt->majortype != MEDIATYPE_Video)
        return E_INVALIDARG;
    if (!(flags & VIDEOTYPE_ANY_FORMAT)) {
        if ((flags & VIDEOTYPE_VIDEOINFO) && mt->formattype != FORMAT_VideoInfo)
            return E_INVALIDARG;
        if (flags & VIDEOTYPE_PROGRESSIVE_VIDEOINFO2) {
            if (mt->formattype != FORMAT_VideoInfo2)
                return E_INVALIDARG;
            if (!mt->pbFormat || mt->cbFormat < sizeof(VIDEOINFOHEADER2))
                return E_POINTER;
            DWORD interlace = 0;
            std::memcpy(&interlace, mt->pbFormat + offsetof(VIDEOINFOHEADER2, dwInterlaceFlags), sizeof(interlace));
            if (interlace != 0)
                return E_INVALIDARG;
        }
    }
    if (subtypes)
        return Contains(*subtypes, mt->subtype) ? S_OK : E_INVALIDARG;
    const bool standard = mt->subtype == MEDIASUBTYPE_RGB24 || mt->subtype == MEDIASUBTYPE_RGB32 ||
                          mt->subtype == MEDIASUBTYPE_YUY2 || mt->subtype == MEDIASUBTYPE_YV12;
    return standard ? S_OK : E_INVALIDARG;
}

HRESULT GetFirstVideoMediaType(IPin* pin, AM_MEDIA_TYPE* mt, DWORD flags, const std::vector<GUID>* subtypes)
{
    if (!pin || !mt)
        return E_POINTER;
    std::memset(mt, 0, sizeof(*mt));
    PIN_DIRECTION direction = PINDIR_INPUT;
    if (FAILED(pin->QueryDirection(&direction)) || direction != PINDIR_OUTPUT)
        return E_INVALIDARG;
    MediaTypePtr found;
    const HRESULT hr = FirstOfferedType(
        pin, [&](const AM_MEDIA_TYPE& candidate) { return CheckVideoMediaType(&candidate, flags, subtypes) == S_OK; },
        &found);
    if (FAILED(hr))
        return hr;
    if (hr != S_OK)
        return E_FAIL;
    return CopyMediaType(mt, found.get());
}

HRESULT GetVideoStreamInfo(IPin* pin, VideoStreamRecord* record)
{
    if (!pin || !record)
        return E_POINTER;
    std::memset(record, 0, sizeof(*record));
    VIDEOINFOHEADER2 info;
    const HRESULT hr = GetPinVideoInfo2(pin, &info);
    if (FAILED(hr))
        return hr;
    record->lWidth = info.bmiHeader.biWidth;
    record->lHeight = info.bmiHeader.biHeight;
    record->dwPlanes = info.bmiHeader.biPlanes;
    record->dwBitCount = info.bmiHeader.biBitCount;
    record->dwFourCC = info.bmiHeader.biCompression;
    record->dwAspectX = info.dwPictAspectRatioX;
    record->dwAspectY = info.dwPictAspectRatioY;
    record->dFrameRate = info.AvgTimePerFrame > 100 ? 10'000'000.0 / static_cast<double>(info.AvgTimePerFrame) : 0.0;
    record->cbSize = sizeof(VideoStreamRecord);
    return hr;
}

HRESULT GetAudioStreamInfo(IPin* pin, AudioStreamRecord* record)
{
    if (!pin || !record)
        return E_POINTER;
    std::memset(record, 0, sizeof(*record));
    WAVEFORMATEX format = {};
    const HRESULT hr = GetPinWaveFormat(pin, &format);
    if (FAILED(hr))
        return hr;
    if (hr == S_OK) {
        record->wFormatTag = format.wFormatTag;
        record->nChannels = format.nChannels;
        record->nSamplesPerSec = format.nSamplesPerSec;
        record->nAvgBytesPerSec = format.nAvgBytesPerSec;
        record->dwBitsPerSample = format.wBitsPerSample;
    }
    record->cbSize = sizeof(AudioStreamRecord);
    return hr;
}
