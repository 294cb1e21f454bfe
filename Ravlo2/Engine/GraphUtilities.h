#pragma once
// Free functions over DirectShow objects shared by every part of the engine
// that builds graphs: filter creation and lookup, pin lookup, media-type
// queries, stream description records and the choice of a decoder for a
// source output pin. They keep no state; interface references handed out
// belong to the caller.

#include <cstddef>
#include <vector>

#include "Platform/DirectShow/Interfaces/DirectShowInterfaces.h"

class CRavloBaseManager;
class CRavloFilterList;

// One video stream as the analyser, the sources and the writers see it.
struct VideoStreamRecord {
    DWORD cbSize;            // always sizeof(VideoStreamRecord)
    char szCodecName[512];   // filled by the analyser
    DWORD dwReserved1;
    LONG lWidth;
    LONG lHeight;
    DWORD dwPlanes;
    DWORD dwBitCount;
    DWORD dwFourCC;
    DWORD dwReserved2;
    double dDurationSeconds; // filled by the analyser
    LONGLONG rtDuration;     // filled by the analyser
    double dFrameRate;
    DWORD dwAspectX;
    DWORD dwAspectY;
    LONG lStreamIndex;       // filled by the analyser
    DWORD dwReserved3;
};
static_assert(sizeof(VideoStreamRecord) == 584);
static_assert(offsetof(VideoStreamRecord, szCodecName) == 4);
static_assert(offsetof(VideoStreamRecord, lWidth) == 520);
static_assert(offsetof(VideoStreamRecord, dwFourCC) == 536);
static_assert(offsetof(VideoStreamRecord, dDurationSeconds) == 544);
static_assert(offsetof(VideoStreamRecord, rtDuration) == 552);
static_assert(offsetof(VideoStreamRecord, dFrameRate) == 560);
static_assert(offsetof(VideoStreamRecord, dwAspectX) == 568);
static_assert(offsetof(VideoStreamRecord, dwAspectY) == 572);
static_assert(offsetof(VideoStreamRecord, lStreamIndex) == 576);

// One audio stream.
struct AudioStreamRecord {
    DWORD cbSize;            // always sizeof(AudioStreamRecord)
    char szCodecName[512];   // filled by the analyser
    DWORD dwReserved1;
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    DWORD dwBitsPerSample;
    double dDurationSeconds; // filled by the analyser
    LONG lStreamIndex;       // filled by the analyser
    DWORD dwReserved2;
};
static_assert(sizeof(AudioStreamRecord) == 552);
static_assert(offsetof(AudioStreamRecord, wFormatTag) == 520);
static_assert(offsetof(AudioStreamRecord, nChannels) == 522);
static_assert(offsetof(AudioStreamRecord, nSamplesPerSec) == 524);
static_assert(offsetof(AudioStreamRecord, nAvgBytesPerSec) == 528);
static_assert(offsetof(AudioStreamRecord, dwBitsPerSample) == 532);
static_assert(offsetof(AudioStreamRecord, dDurationSeconds) == 536);
static_assert(offsetof(AudioStreamRecord, lStreamIndex) == 544);

enum DVStreamKind : LONG {
    DVStreamKind_None = 0,
    DVStreamKind_Interleaved = 1, // MEDIATYPE_Interleaved ("iavs")
    DVStreamKind_Video = 2,       // video with a DV subtype
};

// Format flags of CheckVideoMediaType and GetFirstVideoMediaType.
constexpr DWORD VIDEOTYPE_ANY_FORMAT = 1;
constexpr DWORD VIDEOTYPE_VIDEOINFO = 2;
constexpr DWORD VIDEOTYPE_PROGRESSIVE_VIDEOINFO2 = 4;

// Filter creation and lookup.
HRESULT CreateFilterByCLSID(IBaseFilter** filter, REFCLSID clsid);
HRESULT AddCatalogueFilter(IFilterGraph* graph, REFCLSID clsid, LPCWSTR name, IBaseFilter** filter);
HRESULT FindSourceFilter(IFilterGraph* graph, IBaseFilter** filter, CLSID* clsid);
HRESULT GetSplitterClassID(IFilterGraph* graph, CLSID* clsid);
HRESULT CreateDMOWrapperFilter(REFCLSID dmo, REFCLSID category, IBaseFilter** filter);
// S_OK: in this graph; 2: in another graph; S_FALSE: in none.
HRESULT GetFilterGraphRelation(IBaseFilter* filter, IFilterGraph* graph);

// Pin lookup.
HRESULT CountPins(IBaseFilter* filter, ULONG* inputs, ULONG* outputs);
HRESULT GetPinByDirection(IBaseFilter* filter, PIN_DIRECTION direction, ULONG index, IPin** pin);
HRESULT GetInputPin(IBaseFilter* filter, ULONG index, IPin** pin);
HRESULT GetOutputPin(IBaseFilter* filter, ULONG index, IPin** pin);
// kind -1 counts every output pin, 1 the audio ones.
HRESULT CountOutputPins(IBaseFilter* filter, LONG kind, ULONG* count);
HRESULT GetOutputPinWithMediaType(IBaseFilter* filter, ULONG index, REFGUID majortype, const GUID* subtype,
                                  IPin** pin);

// Media-type queries. The types written to AM_MEDIA_TYPE outs are copies
// that the caller frees with FreeMediaType.
HRESULT PinOffersMediaType(IPin* pin, REFGUID majortype, const GUID* subtype);
HRESULT DetectDVStream(IPin* pin, DVStreamKind* kind, DVINFO* dvInfo);
HRESULT GetFirstPinMediaType(IPin* pin, AM_MEDIA_TYPE* mt);
HRESULT GetPinWaveFormat(IPin* pin, WAVEFORMATEX* format);
HRESULT IsDivXFourCC(DWORD fourCC);
HRESULT IsMpeg4Part2FourCC(DWORD fourCC);
HRESULT GetMpeg4Part2FourCC(const AM_MEDIA_TYPE* mt, DWORD* fourCC);
HRESULT GetPinVideoInfo2(IPin* pin, VIDEOINFOHEADER2* info);
bool IsUncompressedSubtype(REFGUID subtype);
// subtypes, when given, lists the accepted subtypes; otherwise RGB24, RGB32, YUY2 and YV12.
HRESULT CheckVideoMediaType(const AM_MEDIA_TYPE* mt, DWORD flags, const std::vector<GUID>* subtypes);
HRESULT GetFirstVideoMediaType(IPin* pin, AM_MEDIA_TYPE* mt, DWORD flags, const std::vector<GUID>* subtypes);

// Stream records.
HRESULT GetVideoStreamInfo(IPin* pin, VideoStreamRecord* record);
HRESULT GetAudioStreamInfo(IPin* pin, AudioStreamRecord* record);

// Decoder chains: S_OK with a decoder that is not in the graph, S_FALSE when
// the pin needs none.
HRESULT FindAudioDecoder(IGraphBuilder* graph, IPin* sourcePin, IBaseFilter** decoder);
HRESULT FindVideoDecoder(IGraphBuilder* graph, IPin* sourcePin, IBaseFilter** decoder);
HRESULT SetUpAc3Decoder(IBaseFilter* filter);

// The trial render of a file: count renderers of the class, named "TRND"
// with an eight-digit number from 0, go into the graph and the list; the
// file is rendered into them and the ones left unconnected go again. Out
// come the source the graph builder chose, its class and the splitter's
// class (GUID_NULL for none). E_INVALIDARG when no renderer was connected,
// E_FAIL when no source was found; the graph is left as it is.
HRESULT TrialRenderFile(CRavloBaseManager& graph, REFCLSID renderer, ULONG count, LPCWSTR path,
                        CRavloFilterList* renderers, IBaseFilter** source, CLSID* sourceClsid, CLSID* splitterClsid);
