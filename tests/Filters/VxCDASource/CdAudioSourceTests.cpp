// The audio-CD source on a cue sheet image made at run time: the samples of
// each track arrive bit-exact through the WAVE parser, the title interfaces
// report the tracks' lengths, and broken images and choices are refused.

#include "Filters/VXDvdPlusSource/TitleInterfaces.h"
#include "SampleRecorder.h"
#include "tests/Support/CdImage.h"
#include "tests/Support/TemporaryFolder.h"

#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using TestSupport::CdImage;

namespace {

constexpr CLSID CLSID_CdAudioSource = {0x03187F29, 0xC2BB, 0x4D54, {0x9C, 0x5C, 0x77, 0x06, 0x26, 0xC8, 0x62, 0x7B}};
constexpr CLSID CLSID_WaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};

// Sector counts that are no multiple of three, so durations round.
const std::vector<TestSupport::CdImageTrack> kTracks = {{88}, {40}, {157}};

// The temporary stream is closed at the end of the statement, so the text is written out before
// the caller goes on to load it.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// Converts CD sectors, 75 to the second, to 100 ns units. Adding 37 before the division rounds to
// the nearest unit: 2 sectors are 266,666.67 units and give 266,667, while 88 sectors are
// 11,733,333.33 and give 11,733,333.
LONGLONG TimeOfSectors(LONGLONG sectors)
{
    return (sectors * 10000000 + 37) / 75;
}

// Shares one raw and one WAVE disc image among the tests of a suite and gives each test a fresh
// source filter with its file, information and selection interfaces. A playing test calls Load,
// then selects a track if the path didn't name one, then Connect and Play; a selection can't be
// applied once the source is connected.
class CdAudioSourceTest : public ::testing::Test {
protected:
    // Runs once for this fixture and once for each suite derived from it. The static pointers are
    // simply reassigned, because the previous suite's teardown has already deleted the old
    // objects.
    static void SetUpTestSuite()
    {
        folder = new TestSupport::TemporaryFolder("ravlo-cd-");
        waveFolder = new TestSupport::TemporaryFolder("ravlo-cd-wave-");
        image = new CdImage(folder->Path().string(), kTracks);
        waveImage = new CdImage(waveFolder->Path().string(), kTracks, TestSupport::CdImageData::Wave);
    }
    static void TearDownTestSuite()
    {
        // The images go before the folders they were written into.
        delete waveImage;
        delete image;
        delete waveFolder;
        delete folder;
    }
    // A failed assertion here skips the test body, but TearDown still runs and so has to cope with
    // pointers that were never set.
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ASSERT_TRUE(image->Ok());
        ASSERT_TRUE(waveImage->Ok());
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_CdAudioSource, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         source.ReleaseAndGetVoidAddressOf()));
        // These are further interfaces of the one source filter, and each holds a reference that
        // keeps it alive.
        ASSERT_EQ(S_OK, source.As(IID_IFileSourceFilter, &load));
        ASSERT_EQ(S_OK, source.As(IID_ITitleInformation, &info));
        ASSERT_EQ(S_OK, source.As(IID_ITitleSelection, &selection));
    }
    void TearDown() override
    {
        // Only tests that called Connect have a graph to stop. Stopping ends the streaming before
        // the references are dropped, and they must all be gone before CoUninitialize, since COM
        // objects may not be used after it.
        if (control)
            control->Stop();
        control.Reset();
        graph.Reset();
        selection.Reset();
        info.Reset();
        load.Reset();
        source.Reset();
        CoUninitialize();
    }

    HRESULT Load(const std::string& path) { return load->Load(Utf8ToUtf16(path).c_str(), nullptr); }

    // Returns the first pin with the wanted direction, or an empty pointer if the filter has none.
    ComPtr<IPin> Pin(IBaseFilter* filter, PIN_DIRECTION direction)
    {
        ComPtr<IEnumPins> pins;
        filter->EnumPins(&pins);
        ComPtr<IPin> pin;
        // Each round releases the pin of the round before, so no reference is left on the pins
        // passed over.
        while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
            PIN_DIRECTION found;
            pin->QueryDirection(&found);
            if (found == direction)
                return pin;
        }
        return {};
    }

    // Source, WAVE parser and recorder in a graph, connected; the parser's output pin.
    ComPtr<IPin> Connect(DecoderTest::SampleRecorder* recorder)
    {
        // The checks are EXPECT because ASSERT returns without a value and can't be used in a
        // function that has a result. A failure is therefore recorded and the steps go on.
        EXPECT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         graph.ReleaseAndGetVoidAddressOf()));
        EXPECT_EQ(S_OK, graph.As(IID_IMediaControl, &control));
        ComPtr<IBaseFilter> parser;
        EXPECT_EQ(S_OK, CoCreateInstance(CLSID_WaveParser, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         parser.ReleaseAndGetVoidAddressOf()));
        EXPECT_EQ(S_OK, graph->AddFilter(source, u"VX CD Audio Source"));
        EXPECT_EQ(S_OK, graph->AddFilter(parser, u"MS Wave parser"));
        EXPECT_EQ(S_OK, graph->AddFilter(recorder, u"Recorder"));
        EXPECT_EQ(S_OK, graph->Connect(Pin(source, PINDIR_OUTPUT), Pin(parser, PINDIR_INPUT)));
        // Looked up only after the parser's input is connected, because the parser learns the
        // format it can offer from that stream.
        ComPtr<IPin> parsed = Pin(parser, PINDIR_OUTPUT);
        EXPECT_EQ(S_OK, graph->Connect(parsed, recorder->In()));
        return parsed;
    }

    // Plays the graph to its end; the bytes the recorder got.
    std::vector<unsigned char> Play(DecoderTest::SampleRecorder* recorder)
    {
        // Has to be set before Run so that the first samples are kept too.
        recorder->KeepEverySample();
        EXPECT_EQ(S_OK, control->Run());
        ComPtr<IMediaEvent> events;
        EXPECT_EQ(S_OK, graph.As(IID_IMediaEvent, &events));
        LONG code = 0;
        EXPECT_EQ(S_OK, events->WaitForCompletion(20000, &code));
        EXPECT_EQ(EC_COMPLETE, code);
        // Stopping before the record is read keeps the streaming from adding samples in the
        // meantime.
        control->Stop();
        std::vector<unsigned char> bytes;
        for (const DecoderTest::RecordedSample& sample : recorder->Record().samples)
            bytes.insert(bytes.end(), sample.data.begin(), sample.data.end());
        return bytes;
    }

    static inline TestSupport::TemporaryFolder* folder = nullptr;
    static inline TestSupport::TemporaryFolder* waveFolder = nullptr;
    static inline CdImage* image = nullptr;
    static inline CdImage* waveImage = nullptr;
    ComPtr<IBaseFilter> source;
    ComPtr<IFileSourceFilter> load;
    ComPtr<ITitleInformation> info;
    ComPtr<ITitleSelection> selection;
    ComPtr<IGraphBuilder> graph;
    ComPtr<IMediaControl> control;
};

// How a track comes to be chosen: by the ".cda" path alone, or by the
// single-file source's calls after loading the folder; from a raw image or
// from WAVE files.
struct PlayCase {
    const char* name;
    // Tracks count from 1; -1 means the whole disc, both to SelectChapter and to the image's own
    // Sectors and Pcm.
    int track;
    bool byPath;
    bool wave = false;
};

// GoogleTest finds this overload through the argument's type and shows a case by its name instead
// of by its raw bytes.
void PrintTo(const PlayCase& play, std::ostream* out) { *out << play.name; }

class CdPlayTest : public CdAudioSourceTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(CdPlayTest, SamplesArriveBitExactWithTheTrackDuration)
{
    const PlayCase& play = GetParam();
    const CdImage* const disc = play.wave ? waveImage : image;
    if (play.byPath) {
        ASSERT_EQ(S_OK, Load(disc->TrackPath(play.track)));
    } else {
        ASSERT_EQ(S_OK, Load(disc->Folder()));
        // Titles count from 0 and chapters from 1, so the disc is title 0 and its tracks are the
        // chapters of that title. ApplySelection has to come before Connect.
        ASSERT_EQ(S_OK, selection->SelectTitle(0));
        ASSERT_EQ(S_OK, selection->SelectChapter(0, play.track));
        ASSERT_EQ(S_OK, selection->ApplySelection());
    }
    ComPtr<DecoderTest::SampleRecorder> recorder(new DecoderTest::SampleRecorder(MEDIASUBTYPE_PCM));
    const ComPtr<IPin> parsed = Connect(recorder.Get());
    ASSERT_NE(nullptr, parsed.Get());

    const LONGLONG expected = TimeOfSectors(disc->Sectors(play.track));
    ComPtr<IMediaSeeking> seeking;
    ASSERT_EQ(S_OK, parsed.As(IID_IMediaSeeking, &seeking));
    LONGLONG parserDuration = 0;
    ASSERT_EQ(S_OK, seeking->GetDuration(&parserDuration));
    // One 100 ns unit of difference is allowed, which leaves room for the parser's own rounding of
    // the duration.
    EXPECT_NEAR(static_cast<double>(expected), static_cast<double>(parserDuration), 1.0);

    const std::vector<unsigned char> bytes = Play(recorder.Get());
    const std::vector<unsigned char> pcm = disc->Pcm(play.track);
    // The sizes are asserted first, so a stream that is too short or too long is reported with
    // both numbers; track 1 must give 88 * 2352 = 206,976 bytes. The comparison of the contents
    // only says whether they match.
    ASSERT_EQ(pcm.size(), bytes.size());
    EXPECT_TRUE(pcm == bytes);
}

// The last argument turns each case's name into a part of the test's name, so names must be unique
// and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tracks, CdPlayTest,
                         ::testing::Values(PlayCase{"first_by_path", 1, true}, PlayCase{"last_by_path", 3, true},
                                           PlayCase{"second_selected", 2, false},
                                           PlayCase{"whole_disc_selected", -1, false},
                                           PlayCase{"wave_first_by_path", 1, true, true},
                                           PlayCase{"wave_third_selected", 3, false, true},
                                           PlayCase{"wave_whole_disc_selected", -1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CdAudioSourceTest, TitleInformationGivesTheTracksAndTheirLengths)
{
    // Loading by the path of one track must not narrow what is reported: the disc is still one
    // title with all three tracks as chapters.
    ASSERT_EQ(S_OK, Load(image->TrackPath(1)));
    LONG count = 0;
    EXPECT_EQ(S_OK, info->GetTitleCount(&count));
    EXPECT_EQ(1, count);
    EXPECT_EQ(S_OK, info->GetChapterCount(0, &count));
    EXPECT_EQ(3, count);
    LONGLONG duration = 0;
    EXPECT_EQ(S_OK, info->GetTitleDuration(0, 0, &duration, 0));
    // The title's length has to come from the total of 285 sectors, exactly 38,000,000 units.
    // Adding up the three rounded track lengths would give 37,999,999.
    EXPECT_EQ(TimeOfSectors(88 + 40 + 157), duration);
    for (int track = 1; track <= 3; ++track) {
        EXPECT_EQ(S_OK, info->GetChapterDuration(0, track, 0, &duration));
        EXPECT_EQ(TimeOfSectors(kTracks[static_cast<size_t>(track - 1)].sectors), duration) << track;
    }
}

TEST_F(CdAudioSourceTest, ChoicesOutsideTheDiscAreRefused)
{
    LONG count = 0;
    LONGLONG duration = 0;
    // Before a successful Load the calls fail with E_UNEXPECTED, which tells a caller that the
    // order is wrong rather than the argument.
    EXPECT_EQ(E_UNEXPECTED, info->GetTitleCount(&count));
    EXPECT_EQ(E_UNEXPECTED, selection->SelectChapter(0, 1));
    EXPECT_EQ(E_UNEXPECTED, selection->ApplySelection());

    ASSERT_EQ(S_OK, Load(image->Folder()));
    // With three tracks loaded, title 0 and chapters 1 to 3 are in range. Title 1 and chapters 0
    // and 4 lie just outside.
    EXPECT_EQ(E_INVALIDARG, selection->SelectTitle(1));
    EXPECT_EQ(E_INVALIDARG, selection->SelectChapter(0, 4));
    EXPECT_EQ(E_INVALIDARG, selection->SelectChapter(0, 0));
    EXPECT_EQ(E_INVALIDARG, info->GetChapterDuration(0, 4, 0, &duration));
    EXPECT_EQ(E_INVALIDARG, info->GetTitleDuration(1, 0, &duration, 0));
    // The track is a valid one here, so the null pointer alone causes the failure.
    EXPECT_EQ(E_POINTER, info->GetChapterDuration(0, 1, 0, nullptr));
    EXPECT_EQ(E_NOTIMPL, info->GetAudioStreamCount(0, &count));
    EXPECT_EQ(E_NOTIMPL, selection->Reserved3());
    // A second disc would change the stream under the first one's users.
    EXPECT_EQ(E_UNEXPECTED, Load(image->Folder()));

    ComPtr<DecoderTest::SampleRecorder> recorder(new DecoderTest::SampleRecorder(MEDIASUBTYPE_PCM));
    Connect(recorder.Get());
    // Choosing a chapter still succeeds on a connected source; it is applying the choice that is
    // refused, since the connected filters have already agreed on the stream.
    EXPECT_EQ(S_OK, selection->SelectChapter(0, 2));
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, selection->ApplySelection());
}

// The track holds 3 * 2352 + 1000 = 8056 bytes, which is no whole number of sectors. The source
// has to round it up to 4 sectors, 9408 bytes, and fill the last 1352 with zeros, in the reported
// duration as well as in the samples.
TEST_F(CdAudioSourceTest, WaveTrackEndsOnAWholeSectorOfSilence)
{
    TestSupport::TemporaryFolder own("ravlo-cd-partial-");
    std::vector<unsigned char> pcm(3 * 2352 + 1000);
    // The pattern repeats only after 256 bytes, so samples that are shifted or swapped within that
    // span show up in the comparison.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<unsigned char>(i * 7 + 1);
    ASSERT_TRUE(CdImage::WriteWave((own.Path() / "only.wav").string(), pcm, 2, 44100));
    WriteText((own.Path() / "only.cue").string(), "FILE \"only.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    // No such file is created in this folder; the path only tells the source which folder and
    // which track to take.
    ASSERT_EQ(S_OK, Load((own.Path() / "Track01.cda").string()));
    LONGLONG duration = 0;
    EXPECT_EQ(S_OK, info->GetChapterDuration(0, 1, 0, &duration));
    EXPECT_EQ(TimeOfSectors(4), duration);
    ComPtr<DecoderTest::SampleRecorder> recorder(new DecoderTest::SampleRecorder(MEDIASUBTYPE_PCM));
    Connect(recorder.Get());
    // Extends the expected bytes with the silence that completes the fourth sector.
    pcm.resize(4 * 2352, 0);
    EXPECT_TRUE(pcm == Play(recorder.Get()));
}

// The three-track image has no track 4, and Load itself has to say so instead of leaving the error
// to a later call.
TEST_F(CdAudioSourceTest, TrackPastTheEndOfTheDiscIsRefusedByLoad)
{
    EXPECT_EQ(E_INVALIDARG, Load(image->TrackPath(4)));
}

// Checks the module's count of live objects through its exported functions. DllCanUnloadNow must
// answer S_OK only while no object of the module exists, since COM may unload the code after that
// answer.
TEST_F(CdAudioSourceTest, ModuleUnloadsOnceItsFiltersAreGone)
{
    // The buffer is zeroed and one longer than the size passed, so the path is terminated even if
    // it gets truncated.
    char exe[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    // This reference of the test's own keeps the module in memory while its functions are called,
    // whatever happens to the filters.
    HMODULE module = LoadLibraryA((fs::path(exe).parent_path() / "VxCDASource.ax").c_str());
    ASSERT_NE(nullptr, module);
    auto canUnload = reinterpret_cast<PFN_DllCanUnloadNow>(GetProcAddress(module, "DllCanUnloadNow"));
    auto getClassObject = reinterpret_cast<PFN_DllGetClassObject>(GetProcAddress(module, "DllGetClassObject"));
    ASSERT_NE(nullptr, canUnload);
    ASSERT_NE(nullptr, getClassObject);
    // The fixture's filter counts as a live object too. All four pointers refer to it, so each has
    // to be released before the first S_OK can be expected.
    source.Reset();
    load.Reset();
    info.Reset();
    selection.Reset();
    EXPECT_EQ(S_OK, canUnload());
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, getClassObject(CLSID_CdAudioSource, IID_IClassFactory, factory.ReleaseAndGetVoidAddressOf()));
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IBaseFilter, filter.ReleaseAndGetVoidAddressOf()));
    // With the factory gone, the S_FALSE that follows can only come from the filter.
    factory.Reset();
    EXPECT_EQ(S_FALSE, canUnload());
    filter.Reset();
    EXPECT_EQ(S_OK, canUnload());
    // Comes last, after the final call through the function pointers and after the filter's
    // release, both of which run code in the module.
    FreeLibrary(module);
}

// Broken images, each in a folder of its own.
struct BrokenCase {
    const char* name;
    // Changes the image after it was written; the path Load gets.
    std::string (*spoil)(const CdImage& image);
    HRESULT expected;
};

// Each entry prepares a path to load and states the exact result, so that missing files, bad
// formats, short files and unsupported audio stay distinct for a caller. The lambdas capture
// nothing, which is what lets them convert to the plain function pointer in the struct.
const BrokenCase kBrokenCases[] = {
    {"cue_pointing_nowhere",
     [](const CdImage& image) {
         fs::remove(image.Image());
         WriteText(image.CueSheet(), "FILE \"nowhere.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
         return image.TrackPath(1);
     },
     HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
    {"cue_naming_another_file",
     [](const CdImage& image) {
         // The other file exists and holds one whole sector, so the refusal can't be put down to a
         // missing or short file.
         WriteText(image.Folder() + "/other.bin", std::string(2352, '\0'));
         WriteText(image.CueSheet(), "FILE \"other.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
         return image.TrackPath(1);
     },
     VFW_E_INVALID_FILE_FORMAT},
    {"image_cut_before_the_last_track",
     [](const CdImage& image) {
         // The tracks fill sectors 0 to 87, 88 to 127 and 128 to 284. The cut after 100 sectors
         // leaves track 1 whole, yet loading track 1 has to fail, because the sheet describes more
         // than the image holds.
         fs::resize_file(image.Image(), 100 * 2352);
         return image.TrackPath(1);
     },
     VFW_E_FILE_TOO_SHORT},
    {"image_cut_inside_a_sector",
     [](const CdImage& image) {
         // The cut falls inside the third track and leaves 1000 bytes of a sector.
         fs::resize_file(image.Image(), 200 * 2352 + 1000);
         return image.TrackPath(1);
     },
     VFW_E_FILE_TOO_SHORT},
    {"empty_image",
     [](const CdImage& image) {
         fs::resize_file(image.Image(), 0);
         return image.TrackPath(1);
     },
     VFW_E_FILE_TOO_SHORT},
    {"cue_without_tracks",
     [](const CdImage& image) {
         WriteText(image.CueSheet(), "REM nothing here\n");
         return image.TrackPath(1);
     },
     VFW_E_INVALID_FILE_FORMAT},
    {"garbage_cue",
     [](const CdImage& image) {
         WriteText(image.CueSheet(), "FILE \"disc.bin\" BINARY\n  TRACK zz AUDIO\n    INDEX 01 99:99:99\n");
         return image.TrackPath(1);
     },
     VFW_E_INVALID_FILE_FORMAT},
    {"wave_file_that_is_no_wave",
     [](const CdImage& image) {
         WriteText(image.Folder() + "/disc.wav", "RIFF");
         WriteText(image.CueSheet(), "FILE \"disc.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
         return image.TrackPath(1);
     },
     VFW_E_INVALID_FILE_FORMAT},
    {"wave_file_not_cd_audio",
     [](const CdImage& image) {
         // A valid WAVE file, but with one channel at 22050 Hz instead of the two at 44100 Hz that
         // an audio CD has.
         CdImage::WriteWave(image.Folder() + "/disc.wav", std::vector<unsigned char>(4000), 1, 22050);
         WriteText(image.CueSheet(), "FILE \"disc.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
         return image.TrackPath(1);
     },
     VFW_E_UNSUPPORTED_AUDIO},
    {"wave_file_cut_short",
     [](const CdImage& image) {
         CdImage::WriteWave(image.Folder() + "/disc.wav", std::vector<unsigned char>(10 * 2352), 2, 44100);
         // Keeps the 44 header bytes and 5 sectors, while the header still announces 10.
         fs::resize_file(image.Folder() + "/disc.wav", 44 + 5 * 2352);
         WriteText(image.CueSheet(), "FILE \"disc.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
         return image.TrackPath(1);
     },
     VFW_E_FILE_TOO_SHORT},
    {"wave_track_past_its_file",
     [](const CdImage& image) {
         // The file has 10 sectors, but track 2 starts at 00:01:00, which is sector 75.
         CdImage::WriteWave(image.Folder() + "/disc.wav", std::vector<unsigned char>(10 * 2352), 2, 44100);
         WriteText(image.CueSheet(), "FILE \"disc.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                     "  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n");
         return image.TrackPath(1);
     },
     VFW_E_FILE_TOO_SHORT},
    {"wave_sheet_pointing_nowhere",
     [](const CdImage& image) {
         WriteText(image.CueSheet(), "FILE \"gone.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
         return image.TrackPath(1);
     },
     HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
    {"mp3_track_data",
     [](const CdImage& image) {
         WriteText(image.Folder() + "/disc.mp3", "ID3");
         WriteText(image.CueSheet(), "FILE \"disc.mp3\" MP3\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
         return image.TrackPath(1);
     },
     VFW_E_UNSUPPORTED_AUDIO},
    {"data_track_chosen",
     [](const CdImage& image) {
         // Track 2 starts at 00:01:13, sector 75 + 13 = 88, where the image's second track really
         // begins. Only its data mode stands against it.
         WriteText(image.CueSheet(), "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                     "  TRACK 02 MODE1/2352\n    INDEX 01 00:01:13\n");
         return image.TrackPath(2);
     },
     VFW_E_UNSUPPORTED_STREAM},
    {"two_cue_sheets",
     [](const CdImage& image) {
         // With two sheets in the folder, nothing tells which one describes the disc, so the load
         // is refused.
         fs::copy_file(image.CueSheet(), image.Folder() + "/second.cue");
         return image.Folder();
     },
     VFW_E_INVALID_FILE_FORMAT},
    {"folder_without_cue_sheet",
     [](const CdImage& image) {
         fs::remove(image.CueSheet());
         return image.TrackPath(1);
     },
     HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
    {"missing_folder", [](const CdImage& image) { return image.Folder() + "/gone/Track01.cda"; },
     HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
    {"cda_name_without_track", [](const CdImage& image) { return image.Folder() + "/disc.cda"; },
     VFW_E_INVALID_FILE_FORMAT},
    {"plain_file", [](const CdImage& image) { return image.Image(); }, VFW_E_UNKNOWN_FILE_TYPE},
};

void PrintTo(const BrokenCase& broken, std::ostream* out) { *out << broken.name; }

class CdBrokenImageTest : public CdAudioSourceTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(CdBrokenImageTest, LoadFailsWithAClearResult)
{
    const BrokenCase& broken = GetParam();
    // The case damages an image of its own, because the shared ones are still needed by other
    // tests.
    TestSupport::TemporaryFolder own("ravlo-cd-broken-");
    const CdImage spoilt(own.Path().string(), kTracks);
    ASSERT_TRUE(spoilt.Ok());
    EXPECT_EQ(broken.expected, Load(broken.spoil(spoilt)));
    LONG count = 0;
    // A failed Load has to leave the source as if nothing had been loaded, with the same result as
    // before any Load.
    EXPECT_EQ(E_UNEXPECTED, info->GetTitleCount(&count));
}

INSTANTIATE_TEST_SUITE_P(Images, CdBrokenImageTest, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
