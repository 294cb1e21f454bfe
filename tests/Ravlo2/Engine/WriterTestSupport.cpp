/*
 * Builds settings, converts generated clips through a real filter graph and measures the resulting
 * files. MakeSettings registers the property classes before it selects codecs by class name;
 * Convert then hands the settings to a writer and, for each pass, opens the source, connects and
 * runs, collecting the outcome in a ConversionResult. Fixtures are made with ffmpeg on first use
 * and share one temporary folder with the outputs. The measuring helpers read ffprobe's text
 * output, so both tools have to be reachable from the shell.
 */
#include "WriterTestSupport.h"

#include "SourceGraphHarness.h"

#include "Ravlo2/Engine/Writers/CRavloBEAudioWriter.h"
#include "Ravlo2/Engine/Writers/WriterForContainer.h"
#include "Ravlo2/PropertySystem/PSRegisterBaseValueClasses.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAMREncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsIMAADPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsMpegLayer2Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsOGGEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsWMAEncoder.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG1.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/CRavloBEDestStream.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"

#include "Platform/Win32/CodePageText.h"
#include "tests/Support/CommandOutput.h"
#include "tests/Support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace writertest {

namespace {

// Two minutes, granted to each pass separately.
constexpr DWORD COMPLETION_TIMEOUT_MS = 120000;

TestSupport::TemporaryFolder& Folder()
{
    // Created on first use and kept until the process ends, so a fixture made for one test is
    // there for the next.
    static TestSupport::TemporaryFolder folder("ravlo-writers-");
    return folder;
}

} // namespace

void RegisterSettingsClasses()
{
    // The initialiser of a local static runs once, even with several threads, so MakeSettings can
    // call this every time. The list goes from the base value classes through the property and
    // codec classes to the file format settings.
    static const bool registered = [] {
        RegisterBaseValueClasses();
        CPropZRV5EncoderFOURCCs::GetStaticPropertyMap();
        CPropEncoderProfile::GetStaticPropertyMap();
        CPropVideoQuality::GetStaticPropertyMap();
        CPropQuantizationMode::GetStaticPropertyMap();
        CPropPsychovisualLevel::GetStaticPropertyMap();
        CPropContentType::GetStaticPropertyMap();
        CPropInterlaced::GetStaticPropertyMap();
        CPropDisplayAspectRatio::GetStaticPropertyMap();
        CPropVideoBitrateControlMode::GetStaticPropertyMap();
        CPropContainerFormat::GetStaticPropertyMap();
        CPropContainer3GPPSpecification::GetStaticPropertyMap();
        CPropResizeMode::GetStaticPropertyMap();
        CPropImageEnhanceMode::GetStaticPropertyMap();
        CRavloBECmResizeMethod::GetStaticPropertyMap();
        CRavloBECmVideoSettingZRV5::GetStaticPropertyMap();
        CRavloBECmVideoSettingWMV::GetStaticPropertyMap();
        CRavloBECmVideoSettingMJPEG::GetStaticPropertyMap();
        CRavloBECmVideoSettingFLV::GetStaticPropertyMap();
        CRavloBECmVideoSettingMPEG1::GetStaticPropertyMap();
        CRavloBECmVideoSettingMPEG2::GetStaticPropertyMap();
        ZRV5x2PropertyAVCProfile::GetStaticPropertyMap();
        CRavloBECmVideoSettings::GetStaticPropertyMap();
        CDSCRavloBECmLongVector::GetStaticPropertyMap();
        CDSCRavloBECmAudioBitrateMode::GetStaticPropertyMap();
        CDSCRavloBECmAudioSettingsStereomode::GetStaticPropertyMap();
        CRavloBECmAudioSettingsLameEncoder::GetStaticPropertyMap();
        CRavloBECmAudioSettingsMpegLayer2Encoder::GetStaticPropertyMap();
        CRavloBECmAudioSettingsG726Encoder::GetStaticPropertyMap();
        CRavloBECmAudioSettingsAMREncoder::GetStaticPropertyMap();
        CRavloBECmAudioSettingsOGGEncoder::GetStaticPropertyMap();
        CRavloBECmAudioSettingsAACEncoder::GetStaticPropertyMap();
        CRavloBECmAudioSettingsWMAEncoder::GetStaticPropertyMap();
        CRavloBECmAudioSettingsIMAADPCMEncoder::GetStaticPropertyMap();
        CRavloBECmAudioSettingsPCMEncoder::GetStaticPropertyMap();
        CRavloBECmAudioSettings::GetStaticPropertyMap();
        CRavloBECmFileFormatSettings::GetStaticPropertyMap();
        CRavloBEDestStream::GetStaticPropertyMap();
        return true;
    }();
    (void)registered;
}

namespace {

// Hands the writer a destination stream; the ones it takes go into the
// stream selection, as the batch worker keeps it.
HRESULT AddStream(CRavloBEBaseWriter& writer, CPSDOM* settings, LONG kind,
                  std::vector<StreamSelectionRecord>& selection)
{
    // The writer gets the stream by pointer, and the ID is read back after the call, so an ID that
    // the writer assigns ends up in the selection.
    CRavloBEDestStream stream;
    stream.lStreamID = 0;
    HRESULT hr = stream.ocStreamSettings.SetObject(settings);
    if (SUCCEEDED(hr))
        hr = writer.AddDestStream(&stream);
    // Compared with S_OK and not tested with SUCCEEDED: another success code such as S_FALSE keeps
    // the stream out of the selection but does not stop the conversion.
    if (hr == S_OK)
        selection.push_back({kind, stream.lStreamID, 0});
    return hr;
}

// Opens the file for a pass the way the batch worker does: a source that
// already holds the file only changes its build state.
HRESULT OpenSource(CRavloBEBaseSource& source, const std::string& input,
                   const std::vector<StreamSelectionRecord>& selection, LONG pass)
{
    // The state is set in every pass, before the file is opened. In the second pass the source
    // already has this file name, so the block below is skipped and only the state change and
    // CheckReady remain.
    HRESULT hr = source.SetState(pass);
    if (SUCCEEDED(hr) && source.GetFileName() != input) {
        // A plain file is one title, taken whole.
        hr = source.SetTitleChapter(0, -1);
        if (SUCCEEDED(hr))
            hr = source.Open(input, selection, 0);
    }
    if (SUCCEEDED(hr))
        hr = source.CheckReady();
    // Other success codes are turned into S_OK, so callers see either that or a failure.
    return FAILED(hr) ? hr : S_OK;
}

} // namespace

std::string Fixture(const std::string& name, const std::string& ffmpegArguments)
{
    // One lock for all fixtures, so two threads cannot generate the same file at once. The name
    // alone decides whether a file is reused: other arguments under a name that exists have no
    // effect, so each set of arguments needs its own name.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    const std::string path = Folder().File(name);
    if (std::filesystem::exists(path))
        return path;
    const std::string command = "ffmpeg -v error -y " + ffmpegArguments + " " + TestSupport::Quoted(path);
    // An empty path tells the caller that ffmpeg failed.
    return std::system(command.c_str()) == 0 ? path : std::string();
}

// Tests count on these properties: 320x240, 2 seconds at 25 frames a second (50 frames), and MP3
// sound.
std::string AviFixture()
{
    return Fixture("source.avi", "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i "
                                 "sine=frequency=440:sample_rate=44100 -ac 2 -t 2 -c:v mpeg4 -q:v 3 -c:a libmp3lame");
}

// The noise changes with every frame and compresses badly, which gives the encoders enough detail
// to use up their target rate. BitRateTest has the 20 seconds as a constant of its own.
std::string LongAviFixture()
{
    return Fixture("long.avi", "-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i "
                               "sine=frequency=440:sample_rate=44100 -ac 2 -t 20 -vf noise=alls=40:allf=t "
                               "-c:v mpeg4 -q:v 2 -c:a libmp3lame -b:a 192k");
}

std::string WaveFixture()
{
    return Fixture("source.wav", "-f lavfi -i sine=frequency=440:sample_rate=44100 -ac 2 -t 2 -c:a pcm_s16le");
}

std::string OutputPath(const std::string& name)
{
    return Folder().File(name);
}

std::string Probe(const std::string& file, const std::string& stream, const std::string& field)
{
    // "format" and "tags" address the file as a whole; anything else is a stream specifier, of
    // which the first match is taken: "v" becomes "-select_streams v:0".
    const std::string select = stream == "format" ? "-show_entries format=" + field
                               : stream == "tags" ? "-show_entries format_tags=" + field
                                                  : "-select_streams " + stream + ":0 -show_entries stream=" + field;
    // The output options strip keys and section marks, leaving the bare value. Error text is
    // discarded, so a missing field and an unreadable file both come back as an empty string.
    const std::string text = TestSupport::CommandOutput("ffprobe -v error " + select + " -of default=nw=1:nk=1 " +
                                                        TestSupport::Quoted(file) + " 2>/dev/null");
    // A transport stream lists its streams once more under its program.
    return text.substr(0, text.find_first_of("\r\n"));
}

LONGLONG StreamBytes(const std::string& file, const std::string& stream)
{
    const std::string sizes = TestSupport::CommandOutput("ffprobe -v error -select_streams " + stream +
                                                         ":0 -show_entries packet=size -of csv=p=0 " +
                                                         TestSupport::Quoted(file) + " 2>/dev/null");
    // ffprobe prints one packet size per line: "100", "250" and "50" add up to 400. atoll stops at
    // the first character that is not a digit, so anything trailing on a line is ignored.
    LONGLONG total = 0;
    size_t start = 0;
    while (start < sizes.size()) {
        const size_t end = sizes.find('\n', start);
        total += std::atoll(sizes.substr(start, end - start).c_str());
        // The last line may lack a line end. Without this exit, npos + 1 would wrap to 0 and the
        // loop would start over for ever.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return total;
}

int CountVideoFrames(const std::string& file)
{
    // With -count_frames ffprobe decodes the stream, so this is the number of readable frames and
    // not a figure from a header. No output counts as 0.
    return std::atoi(TestSupport::CommandOutput("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                                "stream=nb_read_frames -of default=nw=1:nk=1 " +
                                                TestSupport::Quoted(file) + " 2>/dev/null")
                         .c_str());
}

double ProbeNumber(const std::string& file, const std::string& stream, const std::string& field)
{
    const std::string text = Probe(file, stream, field);
    // ffprobe writes some values as fractions: "30000/1001" gives about 29.97. "0/0" and "N/A"
    // both have a zero denominator here and give 0 without a division.
    const size_t slash = text.find('/');
    if (slash != std::string::npos) {
        const double denominator = std::atof(text.c_str() + slash + 1);
        return denominator != 0 ? std::atof(text.substr(0, slash).c_str()) / denominator : 0.0;
    }
    return std::atof(text.c_str());
}

std::unique_ptr<CRavloBECmFileFormatSettings> MakeSettings(LONG container, const char* videoCodec,
                                                           const char* audioCodec)
{
    RegisterSettingsClasses();
    auto settings = std::make_unique<CRavloBECmFileFormatSettings>();
    settings->eContainerFormat.SelectByValue(container);
    // A null name leaves the codec choice as the constructor made it.
    if (videoCodec)
        settings->m_CmVideo.SelectItem(videoCodec, 0, PSFIND_BY_CLASS_NAME);
    if (audioCodec)
        settings->m_CmAudio.SelectItem(audioCodec, 0, PSFIND_BY_CLASS_NAME);
    // The fixtures run at 25 frames a second, so the rate is kept as it is. One pass and no size
    // limit are the starting point, which tests change on the returned object.
    settings->dFrameRate.value = 25.0;
    settings->bChangeFrameRate.value = false;
    settings->bTwoPassEncoding.value = false;
    settings->llSplittingSize.value = 0;
    return settings;
}

std::unique_ptr<CRavloBEBaseWriter> CreateWriter(LONG container, CRavloBaseManager* graph)
{
    // The pointer stays empty for a container without a writer of its own, and that, not the
    // return value, selects the audio writer below.
    std::unique_ptr<CRavloBEBaseWriter> writer;
    CreateWriterForContainer(container, graph, &writer);
    // The audio writer answers for itself what it refuses.
    return writer ? std::move(writer) : std::make_unique<CRavloBEAudioWriter>(graph);
}

ConversionResult Convert(CRavloBECmFileFormatSettings& settings, const std::string& input, const std::string& output,
                         const PassInspector& inspect, CRavloBEJobEntry* job)
{
    ConversionResult result;
    enginetest::SourceGraphHarness harness;
    // The result goes back with its default values when the graph could not be set up.
    if (!harness.Ready())
        return result;
    CRavloGraph& graph = harness.Graph();
    CRavloBEUniFileSource& source = harness.Source();
    // One segment over the whole file, as ffprobe reads its length.
    const auto stop = static_cast<LONGLONG>(ProbeNumber(input, "format", "duration") * 10'000'000.0);
    const LONG container = settings.eContainerFormat.GetSelectedValue(nullptr);
    {
        // The inner block ends the writer's life before the filters are removed from the graph at
        // the end.
        std::unique_ptr<CRavloBEBaseWriter> writer = CreateWriter(container, &graph);
        std::vector<StreamSelectionRecord> selection;
        HRESULT hr = writer->SetFileFormatSettings(&settings);
        if (SUCCEEDED(hr) && job) {
            writer->SetChapters(job);
            writer->SetMetadata(job);
        }
        // Relies on the numeric order of the container constants: those below
        // CONTAINERFORMAT_AUDIO_MP3 carry video. Video is added before audio.
        if (SUCCEEDED(hr) && container < CONTAINERFORMAT_AUDIO_MP3)
            hr = AddStream(*writer, &settings.m_CmVideo, RAVLO_STREAM_VIDEO, selection);
        if (SUCCEEDED(hr))
            hr = AddStream(*writer, &settings.m_CmAudio, RAVLO_STREAM_AUDIO, selection);
        if (SUCCEEDED(hr))
            hr = writer->SetTempFolder(Folder().Path().string().c_str());
        if (SUCCEEDED(hr))
            hr = writer->SetFileName(output.c_str(), 0);
        if (SUCCEEDED(hr))
            hr = writer->Validate();
        // A refusal during setup is reported as a failed connect; the loop then stops before the
        // source is opened.
        result.connect = hr;
        const std::vector<LONG> passes = settings.bTwoPassEncoding.GetValue() ? std::vector<LONG>{1, 2}
                                                                              : std::vector<LONG>{0};
        for (LONG pass : passes) {
            if (FAILED(hr))
                break;
            hr = OpenSource(source, input, selection, pass);
            // Asked for only after OpenSource, since the ratio belongs to the opened file, and
            // handed over before connecting.
            LONGLONG x = -1;
            LONGLONG y = -1;
            source.GetAspectRatio(&x, &y);
            writer->SetSourceAspect(x, y);
            if (SUCCEEDED(hr))
                hr = writer->ConnectStreams(&source, pass);
            result.connect = hr;
            if (FAILED(hr))
                break;
            // The graph of this pass is connected but has not run yet, so the inspector sees the
            // filters that will do the work.
            if (inspect)
                inspect(pass, *writer, graph, source);
            // The end time is in units of 100 ns: a clip of 2.0 seconds gives 20000000. The values
            // stored below are overwritten by each pass, so after two passes they describe the
            // second.
            hr = harness.RunSegment(0, stop, COMPLETION_TIMEOUT_MS);
            result.run = hr;
            result.bytesWritten = writer->GetBytesWritten();
            writer->GetProgress(&result.position, nullptr);
        }
        // Finishing is left out after any failure, but the file name is still fetched, so that a
        // test can check what remained on disk.
        if (SUCCEEDED(hr))
            writer->Finish();
        writer->GetFileName(&result.fileName);
    }
    graph.RemoveAllFilters();
    return result;
}

std::string FilterNames(IFilterGraph* graph)
{
    std::string names;
    ComPtr<IEnumFilters> filters;
    if (FAILED(graph->EnumFilters(&filters)))
        return names;
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, &filter, nullptr) == S_OK) {
        FILTER_INFO info = {};
        if (SUCCEEDED(filter->QueryFilterInfo(&info))) {
            // QueryFilterInfo adds a reference to the graph it returns; without this release the
            // graph would never be freed.
            if (info.pGraph)
                info.pGraph->Release();
            // Joined with "|", for example "VX TRnd|Audio Encoder", in the order the graph lists
            // its filters. An empty string means no filters or a failed enumeration.
            names += (names.empty() ? "" : "|") + Utf16ToUtf8(info.achName);
        }
    }
    return names;
}

ComPtr<IBaseFilter> FilterNamed(IFilterGraph* graph, const char16_t* name)
{
    ComPtr<IBaseFilter> filter;
    // The result is not checked; when no filter has that name, the caller gets an empty pointer.
    graph->FindFilterByName(name, &filter);
    return filter;
}

} // namespace writertest
