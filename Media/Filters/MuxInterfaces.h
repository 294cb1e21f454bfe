#pragma once
// Class ids and private interfaces of the writer and multiplexer modules,
// shared by the modules and the engine's writers that drive them. Slots
// named ReservedN keep later methods at their numbers; they answer E_NOTIMPL.

#include "Platform/Com/Unknown.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <cstddef>

// Writer filters.
inline constexpr CLSID CLSID_VxAviWriterMS = {0xABD4F709, 0xDC6B, 0x484C, {0x84, 0x6B, 0x73, 0x00, 0x53, 0x7B, 0x73, 0x16}};
inline constexpr CLSID CLSID_VxMp4Writer = {0x360D0BFE, 0x216F, 0x4907, {0xA1, 0xD6, 0xF9, 0x9D, 0x33, 0xC6, 0xE1, 0x2D}};
inline constexpr CLSID CLSID_VxFlvMuxer = {0xE0E4E96E, 0x3AC0, 0x443B, {0xBF, 0x35, 0xCD, 0x71, 0x38, 0xAA, 0x0B, 0x10}};
inline constexpr CLSID CLSID_VxMpegMuxer = {0xACE5E609, 0x530D, 0x45C3, {0xA7, 0x1D, 0xA0, 0x25, 0xC1, 0x17, 0x4B, 0x7F}};
inline constexpr CLSID CLSID_VxAudioWriter = {0xE6228C35, 0x5373, 0x4824, {0xBC, 0x22, 0x0D, 0x96, 0x96, 0xE5, 0x3D, 0xFE}};

// AVI / ASF / WMV writer.
inline constexpr IID IID_IWriterFileMode = {0xAF8CE153, 0x0BA9, 0x4C5C, {0x8E, 0x83, 0x6A, 0x2B, 0x1C, 0xB1, 0x34, 0x5F}};
inline constexpr IID IID_IWriterSizeLimit = {0xE6140CF9, 0x5A7B, 0x48CC, {0x82, 0xC1, 0x55, 0xFA, 0xD6, 0x17, 0xCC, 0x86}};
inline constexpr IID IID_IWriterStatistics = {0xBF78522F, 0xBB81, 0x40B4, {0x9F, 0x64, 0x7F, 0xB7, 0xA2, 0xBB, 0x27, 0x9B}};
inline constexpr IID IID_IWriterSecondCounter = {0x6F8437C2, 0x0D71, 0x46E7, {0xBB, 0xB0, 0x5A, 0x3F, 0xFC, 0xEA, 0xA4, 0x5E}};
inline constexpr IID IID_IWriterStreamDescription = {0xE035B1E0, 0xAACB, 0x4018, {0x93, 0x43, 0xE0, 0xF5, 0x3C, 0x32, 0x81, 0xB3}};
inline constexpr IID IID_IWriterAbort = {0xEDC846D3, 0x7E03, 0x4495, {0xB4, 0x86, 0x79, 0xB5, 0x2F, 0xB9, 0xE9, 0x42}};
// MP4 writer.
inline constexpr IID IID_IMp4WriterSettings = {0xDC7A83FB, 0xBA7E, 0x4174, {0x9A, 0x0D, 0x01, 0x49, 0x39, 0x3D, 0xDD, 0xD6}};
inline constexpr IID IID_IMp4WriterMetadata = {0x4E968683, 0xF040, 0x41D2, {0xB1, 0xDA, 0x0D, 0x35, 0x88, 0x1C, 0x49, 0x9C}};
// MPEG multiplexer (it also answers IID_IWriterSecondCounter).
inline constexpr IID IID_IMpegMuxerSettings = {0xD6B597D4, 0x78C8, 0x443A, {0xBD, 0xC7, 0x5E, 0x7D, 0x3A, 0x4D, 0xE6, 0x6F}};
// Audio writer.
inline constexpr IID IID_IAudioWriterOutputType = {0xD5F0AADD, 0xEB7B, 0x4ECE, {0xA6, 0xAF, 0x33, 0xD7, 0x5C, 0xCD, 0xCB, 0x7A}};
inline constexpr IID IID_IAudioWriterMetadata = {0x6B82303A, 0xB0C7, 0x447E, {0x82, 0x0C, 0xC8, 0x2A, 0x7E, 0x34, 0xCE, 0x9E}};

// Audio writer output types.
inline constexpr GUID AUDIO_WRITER_OUTPUT_MPEG = {0xB2A21E65, 0xAB7C, 0x4A27, {0x9A, 0x61, 0x52, 0x2C, 0x83, 0x12, 0x1C, 0x19}};
inline constexpr GUID AUDIO_WRITER_OUTPUT_OGG = {0xBCA934C5, 0x8BF8, 0x4240, {0xB4, 0x12, 0xDD, 0x3B, 0x2C, 0x78, 0x7E, 0x94}};
inline constexpr GUID AUDIO_WRITER_OUTPUT_WMA = {0x1ED75155, 0x991B, 0x416A, {0xB1, 0xDE, 0xDA, 0xD4, 0xA6, 0x2F, 0xF1, 0x39}};
inline constexpr GUID AUDIO_WRITER_OUTPUT_WAVE = {0xFAD40D11, 0xDD16, 0x4DBA, {0x8B, 0x86, 0x2E, 0x79, 0x10, 0xEB, 0x78, 0xF8}};

// File modes of the AVI / ASF / WMV writer.
constexpr int WRITER_MODE_AVI = 1;
constexpr int WRITER_MODE_ASF = 3;
constexpr int WRITER_MODE_WMV = 4;

// MP4 writer file types.
constexpr int MP4_FILE_TYPE_MP4 = 1;
constexpr int MP4_FILE_TYPE_3GPP = 2;
constexpr int MP4_FILE_TYPE_PSP = 3;
constexpr int MP4_FILE_TYPE_3GPP2 = 4;
constexpr int MP4_FILE_TYPE_3GPP2_VODAFONE = 5;
constexpr int MP4_FILE_TYPE_3GPP_DOCOMO = 6;

// MPEG multiplex types.
constexpr int MPEG_MUX_MPEG1 = 1;
constexpr int MPEG_MUX_VCD = 2;
constexpr int MPEG_MUX_MPEG2 = 3;
constexpr int MPEG_MUX_SVCD = 4;
constexpr int MPEG_MUX_MVCD = 5;
constexpr int MPEG_MUX_DVD = 6;
constexpr int MPEG_MUX_TRANSPORT = 7;

// One stream of a Windows Media file as the engine describes it.
struct WriterVideoStreamRecord {
    DWORD cbSize;          // 408
    BYTE bEncode;          // 1: the writer encodes uncompressed input itself
    BYTE reserved1[3];
    GUID subtype;
    WCHAR szCodecName[80];
    BYTE reserved2[164];
    DWORD dwBitrate;       // bit/s
    DWORD dwBufferWindow;  // ms
    DWORD dwQuality;
    double dFrameRate;
    LONG lWidth;
    LONG lHeight;
    LONG lKeyFrameInterval;
    BYTE reserved3[28];
};
static_assert(sizeof(WriterVideoStreamRecord) == 408);
static_assert(offsetof(WriterVideoStreamRecord, subtype) == 8);
static_assert(offsetof(WriterVideoStreamRecord, szCodecName) == 24);
static_assert(offsetof(WriterVideoStreamRecord, dwBitrate) == 348);
static_assert(offsetof(WriterVideoStreamRecord, dFrameRate) == 360);
static_assert(offsetof(WriterVideoStreamRecord, lWidth) == 368);
static_assert(offsetof(WriterVideoStreamRecord, lKeyFrameInterval) == 376);

struct WriterAudioStreamRecord {
    DWORD cbSize;          // 384
    BYTE bEncode;
    BYTE reserved1[3];
    GUID subtype;
    WCHAR szCodecName[80];
    BYTE reserved2[164];
    DWORD dwBufferWindow;
    BYTE reserved3[20];
    DWORD cbFormat;        // 18 + cbSize of the block
    // Caller-owned, valid during the call; 8 bytes here fill the record's end.
    const WAVEFORMATEX* pFormat;
};
static_assert(sizeof(WriterAudioStreamRecord) == 384);
static_assert(offsetof(WriterAudioStreamRecord, subtype) == 8);
static_assert(offsetof(WriterAudioStreamRecord, dwBufferWindow) == 348);
static_assert(offsetof(WriterAudioStreamRecord, cbFormat) == 372);
static_assert(offsetof(WriterAudioStreamRecord, pFormat) == 376);

struct IWriterFileMode : IUnknown {
    STDMETHOD(GetFileMode)(int* mode) PURE;
    STDMETHOD(SetFileMode)(int mode) PURE;

protected:
    ~IWriterFileMode() = default;
};

struct IWriterSizeLimit : IUnknown {
    // Bytes; 0 means no limit.
    STDMETHOD(SetSizeLimit)(LONGLONG bytes) PURE;
    STDMETHOD(Reserved4)() PURE;
    STDMETHOD(Reserved5)() PURE;
    STDMETHOD(Reserved6)() PURE;
    STDMETHOD(Reserved7)() PURE;
    STDMETHOD(Reserved8)() PURE;
    STDMETHOD(Reserved9)() PURE;
    STDMETHOD(Reserved10)() PURE;
    STDMETHOD(Reserved11)() PURE;
    STDMETHOD(Reserved12)() PURE;
    STDMETHOD(Reserved13)() PURE;
    STDMETHOD(Reserved14)() PURE;
    STDMETHOD(Reserved15)() PURE;
    STDMETHOD(Reserved16)() PURE;
    STDMETHOD(Reserved17)() PURE;
    // Completes and closes the file.
    STDMETHOD(FinishFile)() PURE;

protected:
    ~IWriterSizeLimit() = default;
};

struct IWriterStatistics : IUnknown {
    STDMETHOD(GetBytesWritten)(LONGLONG* bytes) PURE;

protected:
    ~IWriterStatistics() = default;
};

struct IWriterSecondCounter : IUnknown {
    // Counter 0: whole seconds of media written.
    STDMETHOD(GetCounter)(LONGLONG* value, int counter) PURE;

protected:
    ~IWriterSecondCounter() = default;
};

struct IWriterStreamDescription : IUnknown {
    STDMETHOD(BeginDescription)() PURE;
    STDMETHOD(Reserved4)() PURE;
    STDMETHOD(DescribeVideoStream)(const WriterVideoStreamRecord* record) PURE;
    STDMETHOD(DescribeAudioStream)(const WriterAudioStreamRecord* record) PURE;

protected:
    ~IWriterStreamDescription() = default;
};

struct IWriterAbort : IUnknown {
    // Closes the file with what it holds; later samples are refused.
    STDMETHOD(Abort)() PURE;

protected:
    ~IWriterAbort() = default;
};

struct IMp4WriterSettings : IUnknown {
    STDMETHOD(Reserved3)() PURE;
    STDMETHOD(SetFileType)(int type) PURE;
    STDMETHOD(Reserved5)() PURE;
    STDMETHOD(SetSizeLimit)(LONGLONG bytes) PURE;
    STDMETHOD(Reserved7)() PURE;
    STDMETHOD(SetHintTracks)(BOOL hint) PURE;
    // One chapter starting at time (100 ns); chapters run to the next mark.
    STDMETHOD(AddChapterMark)(LONGLONG time) PURE;

protected:
    ~IMp4WriterSettings() = default;
};

struct IMp4WriterMetadata : IUnknown {
    STDMETHOD(Reserved3)() PURE;
    STDMETHOD(Reserved4)() PURE;
    STDMETHOD(Reserved5)() PURE;
    STDMETHOD(Reserved6)() PURE;
    STDMETHOD(Reserved7)() PURE;
    STDMETHOD(Reserved8)() PURE;
    STDMETHOD(Reserved9)() PURE;
    STDMETHOD(Reserved10)() PURE;
    STDMETHOD(Reserved11)() PURE;
    STDMETHOD(Reserved12)() PURE;
    STDMETHOD(Reserved13)() PURE;
    // UTF-8 text; an empty text removes the tag.
    STDMETHOD(SetArtist)(const char* artist) PURE;
    STDMETHOD(SetTitle)(const char* title) PURE;
    STDMETHOD(SetComment)(const char* comment) PURE;

protected:
    ~IMp4WriterMetadata() = default;
};

struct IMpegMuxerSettings : IUnknown {
    // Back to the defaults (MPEG-2 program stream, no limit); flags must be 0.
    STDMETHOD(ResetSettings)(int flags) PURE;
    STDMETHOD(Reserved4)() PURE;
    STDMETHOD(SetMultiplexType)(int type) PURE;
    STDMETHOD(Reserved6)() PURE;
    // 0 means no limit.
    STDMETHOD(SetSizeLimitKilobytes)(int kilobytes) PURE;
    STDMETHOD(Reserved8)() PURE;
    STDMETHOD(GetKilobytesWritten)(UINT* kilobytes) PURE;

protected:
    ~IMpegMuxerSettings() = default;
};

struct IAudioWriterOutputType : IUnknown {
    STDMETHOD(SetOutputType)(REFGUID type) PURE;

protected:
    ~IAudioWriterOutputType() = default;
};

struct IAudioWriterMetadata : IUnknown {
    // One tag, UTF-8: a name of at most 19 and a value of at most 159 characters.
    STDMETHOD(SetMetadataItem)(const char* name, const char* value) PURE;

protected:
    ~IAudioWriterMetadata() = default;
};
