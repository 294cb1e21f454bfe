#pragma once
// Fixtures, settings and one conversion run for the stream chain and writer
// tests: source files made by the ffmpeg tool, file-format settings with the
// codecs chosen by class name, a conversion driven the way the batch worker
// drives the single-file source and a writer, and ffprobe's view of the result.

#include "Ravlo2/Engine/CRavloGraph.h"
#include "Ravlo2/Engine/Writers/CRavloBEBaseWriter.h"
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"

#include <functional>
#include <memory>
#include <string>

namespace writertest {

// A file in the process's fixture folder, made once with the ffmpeg
// options (inputs included); empty when ffmpeg fails.
std::string Fixture(const std::string& name, const std::string& ffmpegArguments);
// 2 s of 320x240 test picture at 25 fps (mpeg4) and a 44.1 kHz stereo tone (MP3) in AVI.
std::string AviFixture();
// 2 s of a 44.1 kHz stereo tone in a WAVE file.
std::string WaveFixture();
// 20 s of noisy 320x240 pictures at 25 fps (mpeg4, high quality) and a tone, in AVI:
// enough detail for the encoders to spend their whole bit rate.
std::string LongAviFixture();
// A path for an output file in the fixture folder.
std::string OutputPath(const std::string& name);

// One field of the first stream of a kind ("v" or "a"), of the format ("format"), or one tag ("tags").
std::string Probe(const std::string& file, const std::string& stream, const std::string& field);
double ProbeNumber(const std::string& file, const std::string& stream, const std::string& field);
// The bytes of the first stream of a kind, summed over its packets.
LONGLONG StreamBytes(const std::string& file, const std::string& stream);
// The pictures of the first video stream, decoded and counted.
int CountVideoFrames(const std::string& file);

// The codec chosen in a codec list, as its settings class; null for another class.
template <class Codec, class List>
Codec* ChosenCodec(List& list)
{
    return dynamic_cast<Codec*>(list.GetItem(static_cast<ULONG>(list.GetChoice())));
}

// The classes that settings documents name, registered as the COM layer does.
void RegisterSettingsClasses();

// Settings for a container with the video and audio codecs given by settings
// class name (null: none); the frame rate 25, unchanged.
std::unique_ptr<CRavloBECmFileFormatSettings> MakeSettings(LONG container, const char* videoCodec,
                                                           const char* audioCodec);

// The writer the batch worker makes for a container value, or null.
std::unique_ptr<CRavloBEBaseWriter> CreateWriter(LONG container, CRavloBaseManager* graph);

struct ConversionResult {
    HRESULT connect = E_FAIL;    // the first failing ConnectStreams, or its last result
    HRESULT run = E_FAIL;        // the last pass's completion
    std::string fileName;        // the name the writer filter reports
    LONGLONG bytesWritten = 0;   // the writer's count at the end of the last pass
    LONGLONG position = 0;       // the progress position at the end of the last pass
};

// Called after each pass's ConnectStreams succeeded, before the graph runs.
using PassInspector =
    std::function<void(LONG pass, CRavloBEBaseWriter& writer, CRavloGraph& graph, IRavloCnManager& source)>;

// Converts input with the settings: one pass, or two when bTwoPassEncoding is
// set, the source then building its video in the first and adding its sound
// for the second.
// A job, when given, brings the chapters and the metadata.
ConversionResult Convert(CRavloBECmFileFormatSettings& settings, const std::string& input, const std::string& output,
                         const PassInspector& inspect = {}, CRavloBEJobEntry* job = nullptr);

// The names of the graph's filters, in enumeration order, separated by '|'.
std::string FilterNames(IFilterGraph* graph);
// The filter of the graph with that name, or null.
ComPtr<IBaseFilter> FilterNamed(IFilterGraph* graph, const char16_t* name);

} // namespace writertest
