#include "Ravlo2/Engine/RavloLog.h"

#include "Ravlo2/Engine/RavloGuidNames.h"

#include "Platform/DirectShow/Interfaces/ErrorText.h"
#include "Platform/Win32/CodePage.h"
#include "Platform/Win32/LocalTime.h"
#include "Platform/Win32/SafeFormat.h"

#include <cstdarg>
#include <cstring>

namespace {

constexpr std::size_t kEntrySize = 512;
constexpr int kMessageSize = 260;
constexpr DWORD kErrorTextSize = 160;

void DescribeError(HRESULT hr, char (&description)[kErrorTextSize])
{
    if (AMGetErrorTextA(hr, description, kErrorTextSize) == 0)
        StringCchPrintfA(description, kErrorTextSize, "Unknown Error: 0x%2x", hr);
}

}  // namespace

int RavloLog::Printf(const char* format, ...)
{
    if (!format)
        return 0;
    char text[kEntrySize] = {};
    va_list args;
    va_start(args, format);
    const int length = _vsnprintf(text, kEntrySize - 1, format, args);
    va_end(args);
    text[kEntrySize - 1] = '\0';
    return length >= 0 ? length : static_cast<int>(std::strlen(text));
}

void RavloLog::AddMessage(const WCHAR* text)
{
    if (!text)
        return;
    CPSAutoLock guard(m_lock);
    char message[kMessageSize] = {};
    // A text too long for the buffer still fills it; the end is cut off.
    WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, message, kMessageSize, nullptr, nullptr);
    message[kMessageSize - 1] = '\0';
    m_messages.emplace_back(message);
}

void RavloLog::AddMessageString(std::string)
{
    CPSAutoLock guard(m_lock);
}

int RavloLog::LogError(HRESULT hr)
{
    char description[kErrorTextSize] = {};
    DescribeError(hr, description);
    return Printf("Error[0x%x], desc.[%s].", hr, description);
}

int RavloLog::GetMessageCount()
{
    CPSAutoLock guard(m_lock);
    return static_cast<int>(m_messages.size());
}

const char* RavloLog::GetMessage(int index)
{
    CPSAutoLock guard(m_lock);
    if (index < 0 || static_cast<std::size_t>(index) >= m_messages.size())
        return nullptr;
    return m_messages[static_cast<std::size_t>(index)].c_str();
}

HRESULT RavloLog::SaveToFile(const char*)
{
    return S_OK;
}

void RavloLog::Clear()
{
    CPSAutoLock guard(m_lock);
    m_messages.clear();
}

HRESULT RavloLog::DumpWaveFormat(const WAVEFORMATEX* format)
{
    CPSAutoLock guard(m_lock);
    if (!format)
        return E_POINTER;
    Printf("Audio - stream format      [%d]", format->wFormatTag);
    Printf("Audio - number of channels [%d]", format->nChannels);
    Printf("Audio - samples per second [%d]", format->nSamplesPerSec);
    Printf("Audio - bits per sample    [%d]", format->wBitsPerSample);
    return S_OK;
}

HRESULT RavloLog::DumpBitmapInfoHeader(const BITMAPINFOHEADER* header)
{
    CPSAutoLock guard(m_lock);
    if (!header)
        return E_POINTER;
    Printf("Width: [%d], Height: [%d]", header->biWidth, header->biHeight);
    Printf("Number of planes: [%d]", header->biPlanes);
    Printf("Number of bits per pixel: [%d]", header->biBitCount);
    Printf("Compression: [%d], FOURCC [%s]", header->biCompression, FourCCText(header->biCompression));
    Printf("Size of the image: [%d]", header->biSizeImage);
    Printf("Horizontal resolution: [%d]", header->biXPelsPerMeter);
    Printf("Vertical resolution: [%d]", header->biYPelsPerMeter);
    Printf("biClrUsed: [%d]", header->biClrUsed);
    Printf("biClrImportant : [%d]", header->biClrImportant);
    return S_OK;
}

void RavloLog::DumpVideoWindowLines(const RECT& source, const RECT& target, DWORD bitRate, DWORD bitErrorRate,
                                    REFERENCE_TIME timePerFrame)
{
    Printf("Source video window: left[%d], right[%d], top[%d], bottom[%d]", source.left, source.right, source.top,
           source.bottom);
    Printf("Destination  video window: left[%d], right[%d], top[%d], bottom[%d]", target.left, target.right, target.top,
           target.bottom);
    Printf("Approximate data rate: [%d]", bitRate);
    Printf("Data error rate: [%d]", bitErrorRate);
    Printf("AvgTimePerFrame: [%I64d](UNITs)", timePerFrame);
}

HRESULT RavloLog::DumpVideoInfoHeader(const VIDEOINFOHEADER* header)
{
    CPSAutoLock guard(m_lock);
    if (!header)
        return E_POINTER;
    DumpVideoWindowLines(header->rcSource, header->rcTarget, header->dwBitRate, header->dwBitErrorRate,
                         header->AvgTimePerFrame);
    return DumpBitmapInfoHeader(&header->bmiHeader);
}

HRESULT RavloLog::DumpVideoInfoHeader2(const VIDEOINFOHEADER2* header)
{
    CPSAutoLock guard(m_lock);
    if (!header)
        return E_POINTER;
    DumpVideoWindowLines(header->rcSource, header->rcTarget, header->dwBitRate, header->dwBitErrorRate,
                         header->AvgTimePerFrame);
    Printf("Specify how the video is interlaced: [%d]", header->dwInterlaceFlags);
    Printf("Copy protection flags: [%d]", header->dwCopyProtectFlags);
    Printf("The X dimension of picture aspect ratio: [%d]", header->dwPictAspectRatioX);
    Printf("The Y dimension of picture aspect ratio: [%d]", header->dwPictAspectRatioY);
    return DumpBitmapInfoHeader(&header->bmiHeader);
}

const char* RavloLog::GetTimeText()
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    StringCchPrintfA(m_timeText, sizeof(m_timeText), "%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    return m_timeText;
}

HRESULT RavloLog::DumpMediaType(const AM_MEDIA_TYPE* mediaType)
{
    CPSAutoLock guard(m_lock);
    if (!mediaType)
        return E_POINTER;
    Printf("");
    Printf("Majortype: [%s]", RavloGuidName(mediaType->majortype));
    Printf("Subtype: [%s]", RavloGuidName(mediaType->subtype));
    Printf("bFixedSizeSamples: [%d]", mediaType->bFixedSizeSamples);
    Printf("bTemporalCompression: [%d]", mediaType->bTemporalCompression);
    Printf("lSampleSize: [%d]", mediaType->lSampleSize);
    Printf("Formattype: [%s]", RavloGuidName(mediaType->formattype));
    // A block shorter than its header is not dumped: it would be read past its end.
    const BYTE* block = mediaType->pbFormat;
    const ULONG size = block ? mediaType->cbFormat : 0;
    if (mediaType->formattype == FORMAT_WaveFormatEx && size >= sizeof(WAVEFORMATEX))
        DumpWaveFormat(reinterpret_cast<const WAVEFORMATEX*>(block));
    else if (mediaType->formattype == FORMAT_VideoInfo && size >= sizeof(VIDEOINFOHEADER))
        DumpVideoInfoHeader(reinterpret_cast<const VIDEOINFOHEADER*>(block));
    else if (mediaType->formattype == FORMAT_VideoInfo2 && size >= sizeof(VIDEOINFOHEADER2))
        DumpVideoInfoHeader2(reinterpret_cast<const VIDEOINFOHEADER2*>(block));
    return S_OK;
}

HRESULT RavloLog::DumpPinMediaType(IPin* pin)
{
    CPSAutoLock guard(m_lock);
    if (!pin)
        return E_POINTER;
    AM_MEDIA_TYPE mediaType = {};
    const HRESULT hr = pin->ConnectionMediaType(&mediaType);
    if (FAILED(hr))
        return hr;
    DumpMediaType(&mediaType);
    FreeMediaType(mediaType);
    return S_OK;
}

const char* RavloLog::FourCCText(DWORD compression)
{
    static const char* const kNamedCodes[] = {"RGB", "RLE8", "RLE4", "BITF"};
    if (compression < 4) {
        StringCchCopyA(m_fourCC, sizeof(m_fourCC), kNamedCodes[compression]);
        return m_fourCC;
    }
    for (int index = 0; index < 4; ++index)
        m_fourCC[index] = static_cast<char>((compression >> (8 * index)) & 0xFF);
    m_fourCC[4] = '\0';
    return m_fourCC;
}

void ReportDirectShowError(HRESULT hr)
{
    if (hr >= 0)
        return;
    char description[kErrorTextSize] = {};
    DescribeError(hr, description);
    char heading[kEntrySize] = {};
    StringCchPrintfA(heading, kEntrySize, "DirectShow Error... %s", description);
}
