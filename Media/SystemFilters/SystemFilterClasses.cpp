// The system-filter module: its class table. The platform's class store and
// filter mapper read it as they read every module of the host folder.

#include "Filters/Common/FilterModule.h"
#include "Media/SystemFilters/AcmWrapper/AcmWrapper.h"
#include "Media/SystemFilters/AsfReader/AsfReader.h"
#include "Media/SystemFilters/AsyncReader/AsyncReaderFilter.h"
#include "Media/SystemFilters/AviDecompressor/AviDecompressor.h"
#include "Media/SystemFilters/AviSplitter/AviSplitter.h"
#include "Media/SystemFilters/DmoWrapper/DmoWrapper.h"
#include "Media/SystemFilters/DvSplitter/DvSplitter.h"
#include "Media/SystemFilters/DvVideoDecoder/DvVideoDecoder.h"
#include "Media/SystemFilters/MediaDetector/MediaDetector.h"
#include "Media/SystemFilters/MjpegDecompressor/MjpegDecompressor.h"
#include "Media/SystemFilters/WaveParser/WaveParser.h"
#include "Platform/DirectShow/Interfaces/MediaDetInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Mapper/SourceRule.h"

#include <vector>

namespace {

// A wave format tag takes the same place in a subtype GUID as a FourCC, its first 32 bits, so the
// FourCC helper serves both. Tag 0x0011 gives the GUID that begins 00000011.
constexpr GUID WaveSubtype(DWORD tag)
{
    return MediaSubtypeFromFourCC(tag);
}

// The array reference of five accepts four characters and the terminator; a literal of another
// length does not compile. MAKEFOURCC puts the first character in the lowest byte, so "dvsl"
// becomes 0x6C737664.
constexpr GUID FourCCSubtype(const char (&text)[5])
{
    return MediaSubtypeFromFourCC(MAKEFOURCC(text[0], text[1], text[2], text[3]));
}

// The input arrays tell the filter mapper which major type and subtype pairs a filter may be tried
// for. The filter's own pin still has the last word when it is connected.
const RAVLO_FILTER_PIN_TYPE aviSplitterInputs[] = {{MEDIATYPE_Stream, MEDIASUBTYPE_Avi}};
const RAVLO_FILTER_PIN_TYPE waveParserInputs[] = {{MEDIATYPE_Stream, MEDIASUBTYPE_WAVE}};
// GUID_NULL stands for any subtype. This agrees with DvSplitterInputPin::CheckMediaType, which
// takes a byte stream whatever its subtype and does not look at the subtype of interleaved input
// either. Being so broad, the splitter is listed below with MERIT_UNLIKELY, which ranks it after
// the splitters of MERIT_NORMAL.
const RAVLO_FILTER_PIN_TYPE dvSplitterInputs[] = {{MEDIATYPE_Stream, GUID_NULL}, {MEDIATYPE_Interleaved, GUID_NULL}};
const RAVLO_FILTER_PIN_TYPE acmWrapperInputs[] = {
    {MEDIATYPE_Audio, WaveSubtype(0x0002)}, {MEDIATYPE_Audio, WaveSubtype(0x0006)},
    {MEDIATYPE_Audio, WaveSubtype(0x0007)}, {MEDIATYPE_Audio, WaveSubtype(0x0011)},
    {MEDIATYPE_Audio, WaveSubtype(0x0031)}, {MEDIATYPE_Audio, MEDIASUBTYPE_MPEG1AudioPayload},
    {MEDIATYPE_Audio, MEDIASUBTYPE_MP3}};
// Any video subtype matches, so this filter too has MERIT_UNLIKELY: the MJPEG and DV decoders,
// which name their subtypes, rank ahead of it.
const RAVLO_FILTER_PIN_TYPE aviDecompressorInputs[] = {{MEDIATYPE_Video, GUID_NULL}};
const RAVLO_FILTER_PIN_TYPE mjpegDecompressorInputs[] = {{MEDIATYPE_Video, MEDIASUBTYPE_MJPG}};
// Subtypes are compared as whole GUIDs, so letter case counts: "dvsd" is 0x64737664 and "DVSD" is
// 0x44535644. Both spellings need an entry.
const RAVLO_FILTER_PIN_TYPE dvVideoDecoderInputs[] = {{MEDIATYPE_Video, MEDIASUBTYPE_dvsd},
                                                      {MEDIATYPE_Video, FourCCSubtype("DVSD")},
                                                      {MEDIATYPE_Video, MEDIASUBTYPE_dvhd},
                                                      {MEDIATYPE_Video, FourCCSubtype("dvsl")}};

// Sources are never inserted by intelligent connect: RenderFile picks them by
// content. The file reader, the DMO wrapper and the media detector are COM
// classes only.
const FilterClass filterClasses[] = {
    {CLSID_AsyncReader, u"File Source (Async.)", MERIT_DO_NOT_USE, &CreateFilterObject<AsyncReaderFilter>, {},
     RAVLO_SCOPE_CLASS_ONLY},
    {CLSID_AviSplitter, u"AVI Splitter", MERIT_NORMAL, &CreateFilterObject<AviSplitter>, aviSplitterInputs},
    {CLSID_WaveParser, u"Wave Parser", MERIT_NORMAL, &CreateFilterObject<WaveParser>, waveParserInputs},
    {CLSID_DVSplitter, u"DV Splitter", MERIT_UNLIKELY, &CreateFilterObject<DvSplitter>, dvSplitterInputs},
    {CLSID_WMAsfReader, u"WM ASF Reader", MERIT_DO_NOT_USE, &CreateFilterObject<AsfReader>, {}},
    {CLSID_ACMWrapper, u"ACM Wrapper", MERIT_UNLIKELY, &CreateFilterObject<AcmWrapper>, acmWrapperInputs},
    {CLSID_AVIDec, u"AVI Decompressor", MERIT_UNLIKELY, &CreateFilterObject<AviDecompressor>, aviDecompressorInputs},
    {CLSID_MjpegDec, u"MJPEG Decompressor", MERIT_NORMAL, &CreateFilterObject<MjpegDecompressor>,
     mjpegDecompressorInputs},
    {CLSID_DVVideoCodec, u"DV Video Decoder", MERIT_NORMAL, &CreateFilterObject<DvVideoDecoder>,
     dvVideoDecoderInputs},
    {CLSID_DMOWrapperFilter, u"DMO Wrapper Filter", MERIT_DO_NOT_USE, &CreateFilterObject<DmoWrapper>, {},
     RAVLO_SCOPE_CLASS_ONLY},
    {CLSID_MediaDet, u"Media Detector", MERIT_DO_NOT_USE, &CreateFilterObject<MediaDetector>, {},
     RAVLO_SCOPE_CLASS_ONLY},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    // Built on the first call and not changed afterwards, so the returned span stays valid for as
    // long as the module's statics live. Initialisation of a local static runs once even when
    // several threads call at the same time.
    static const std::vector<FilterClass> classes = [] {
        std::vector<FilterClass> all(std::begin(filterClasses), std::end(filterClasses));
        const std::span<const FilterClass> decoderObjects = DecoderObjectClasses();
        // The decoder object classes follow the filters of the table above, so callers see one
        // continuous list.
        all.insert(all.end(), decoderObjects.begin(), decoderObjects.end());
        return all;
    }();
    return classes;
}
