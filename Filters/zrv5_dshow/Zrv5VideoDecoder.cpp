/*
 * Decodes MPEG-4 part 2 and DivX 3 video, choosing its input by FOURCC. The constructor hands the
 * base filter a rule naming the two codecs and the check HasMpeg4FourCC, which looks the type's
 * codes up in MPEG4_FOURCCS. Separately, ExchangeParameters keeps a 48-byte block for callers
 * under m_blockLock.
 */
#include "Filters/zrv5_dshow/Zrv5VideoDecoder.h"

#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <algorithm>
#include <cstring>

namespace {

// The parameter type admits arrays of five characters, four plus the terminator, so a literal of
// another length does not compile.
constexpr DWORD FourCC(const char (&text)[5])
{
    return MAKEFOURCC(text[0], text[1], text[2], text[3]);
}

constexpr DWORD MPEG4_FOURCCS[] = {
    FourCC("DX50"), FourCC("DIV3"), FourCC("DIV4"), FourCC("DIV5"), FourCC("DIV6"), FourCC("DIVX"),
    FourCC("divx"), FourCC("MP4V"), FourCC("mp4v"), FourCC("MP4S"), FourCC("mp4s"), FourCC("xvid"),
    FourCC("XVID"), FourCC("XVIX"), FourCC("RMP4"), FourCC("AMP4"), FourCC("NDIG"), FourCC("DM4V"),
    FourCC("AP41"), FourCC("COL0"), FourCC("COL1"), FourCC("SAN3"), FourCC("3IV0"), FourCC("3IV1"),
    FourCC("3IV2"), FourCC("3IV3"), FourCC("3IVD"), FourCC("3IVX"), FourCC("ZRV5"), FourCC("zrv5"),
};

// The size is checked before the cast, so a short format block gives null instead of a read past
// its end. The result points into the type's own memory and must not outlive it.
const BITMAPINFOHEADER* BitmapOf(const AM_MEDIA_TYPE& type)
{
    if (type.formattype == FORMAT_VideoInfo && type.pbFormat && type.cbFormat >= sizeof(VIDEOINFOHEADER))
        return &reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
    if (type.formattype == FORMAT_VideoInfo2 && type.pbFormat && type.cbFormat >= sizeof(VIDEOINFOHEADER2))
        return &reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat)->bmiHeader;
    return nullptr;
}

// One matching code is enough: a type whose biCompression is "DX50" passes whatever its subtype,
// and one without a usable bitmap header can still pass by subtype.
bool HasMpeg4FourCC(const AM_MEDIA_TYPE& type, AVCodecID codec)
{
    (void)codec;
    const BITMAPINFOHEADER* bitmap = BitmapOf(type);
    if (bitmap && Zrv5VideoDecoder::IsMpeg4FourCC(bitmap->biCompression))
        return true;
    return IsFourCCSubtype(type.subtype) && Zrv5VideoDecoder::IsMpeg4FourCC(type.subtype.Data1);
}

Media::DecoderInputRule Zrv5Rule()
{
    Media::DecoderInputRule rule;
    // MSMPEG4V3 is the codec of the DivX 3 codes such as "DIV3".
    rule.codecs = {AV_CODEC_ID_MPEG4, AV_CODEC_ID_MSMPEG4V3};
    rule.acceptsType = &HasMpeg4FourCC;
    return rule;
}

} // namespace

bool Zrv5VideoDecoder::IsMpeg4FourCC(DWORD fourcc)
{
    return std::find(std::begin(MPEG4_FOURCCS), std::end(MPEG4_FOURCCS), fourcc) != std::end(MPEG4_FOURCCS);
}

Zrv5VideoDecoder::Zrv5VideoDecoder() : DecoderFilter(CLSID_Zrv5VideoDecoder, Zrv5Rule())
{
    // Puts the version in the first four bytes, so a block read before any write can be written
    // back and pass the version check.
    std::memcpy(m_block.data(), &ZRV5_CONFIGURATION_VERSION, sizeof ZRV5_CONFIGURATION_VERSION);
}

STDMETHODIMP Zrv5VideoDecoder::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IZrv5Configuration) {
        *ppv = static_cast<IZrv5Configuration*>(this);
        AddRef();
        return S_OK;
    }
    return DecoderFilter::QueryInterface(riid, ppv);
}

STDMETHODIMP Zrv5VideoDecoder::ExchangeParameters(INT code, void* block, INT reserved)
{
    (void)reserved;
    if (!block)
        return E_POINTER;
    if (code != ZRV5_CONFIGURATION_READ && code != ZRV5_CONFIGURATION_WRITE)
        return E_INVALIDARG;
    // The caller sets the version for a read too. memcpy makes no demand on the block's alignment,
    // but the block must hold 48 bytes, as either direction copies that many.
    DWORD version = 0;
    std::memcpy(&version, block, sizeof version);
    if (version != ZRV5_CONFIGURATION_VERSION)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_blockLock);
    if (code == ZRV5_CONFIGURATION_READ)
        std::memcpy(block, m_block.data(), m_block.size());
    else
        std::memcpy(m_block.data(), block, m_block.size());
    return S_OK;
}
