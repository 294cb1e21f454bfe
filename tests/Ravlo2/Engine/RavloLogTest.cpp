/*
 * Checks the text a RavloLog produces, line by line, and the results its calls return.
 * RecordingLog overrides Printf, so the lines issued by the dumps and LogError end up in a vector
 * that the tests compare with expected text. That text is built from shared constants matched to
 * SampleVideoInfo2 and TypeWithBlock, so a changed sample value has to be changed in the expected
 * lines as well. ConnectedPin plays the pin and hands out either a media type or a failure. The
 * message list, clock text and saving are tested on a plain RavloLog.
 */
#include "Ravlo2/Engine/RavloLog.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/ErrorText.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/Win32/SafeFormat.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdarg>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

// Keeps the lines the dumps issue; the log itself drops them.
class RecordingLog : public RavloLog {
public:
    int Printf(const char* format, ...) override
    {
        // The buffer starts zeroed and the call below is given one byte less than its size, so the
        // last byte stays zero and the text is terminated even when the output is cut at 1023
        // characters.
        char text[1024] = {};
        va_list args;
        va_start(args, format);
        const int length = _vsnprintf(text, sizeof(text) - 1, format, args);
        va_end(args);
        lines.emplace_back(text);
        return length;
    }

    std::vector<std::string> lines;
};

// Packs the first character into the lowest byte, so 'Y','U','Y','2' becomes 0x32595559, the
// 844715353 expected in kBitmapLines. The step through unsigned char keeps a character above 0x7F
// from sign-extending over the higher bytes.
constexpr DWORD FourCC(char a, char b, char c, char d)
{
    return static_cast<DWORD>(static_cast<unsigned char>(a)) |
           (static_cast<DWORD>(static_cast<unsigned char>(b)) << 8) |
           (static_cast<DWORD>(static_cast<unsigned char>(c)) << 16) |
           (static_cast<DWORD>(static_cast<unsigned char>(d)) << 24);
}

// The values mostly differ from one another, so a dump that mixes up two fields gives a visibly
// wrong line; 11 to 14 serve just that purpose. The others fit together: 720 x 576 at 16 bits is
// 829440 bytes, and 400000 units of 100 ns are 40 ms a frame.
VIDEOINFOHEADER2 SampleVideoInfo2()
{
    VIDEOINFOHEADER2 info = {};
    info.rcSource = {0, 0, 720, 576};
    info.rcTarget = {8, 4, 712, 572};
    info.dwBitRate = 8000000;
    info.dwBitErrorRate = 3;
    info.AvgTimePerFrame = 400000;
    info.dwInterlaceFlags = 1;
    info.dwCopyProtectFlags = 0;
    info.dwPictAspectRatioX = 16;
    info.dwPictAspectRatioY = 9;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 720;
    info.bmiHeader.biHeight = 576;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = FourCC('Y', 'U', 'Y', '2');
    info.bmiHeader.biSizeImage = 829440;
    info.bmiHeader.biXPelsPerMeter = 11;
    info.bmiHeader.biYPelsPerMeter = 12;
    info.bmiHeader.biClrUsed = 13;
    info.bmiHeader.biClrImportant = 14;
    return info;
}

// Compared character by character, including the space before the colon in the last line.
const std::vector<std::string> kBitmapLines = {
    "Width: [720], Height: [576]",    "Number of planes: [1]",
    "Number of bits per pixel: [16]", "Compression: [844715353], FOURCC [YUY2]",
    "Size of the image: [829440]",    "Horizontal resolution: [11]",
    "Vertical resolution: [12]",      "biClrUsed: [13]",
    "biClrImportant : [14]",
};

// The rectangles print as left, right, top, bottom, while RECT is initialised as left, top, right,
// bottom: {8, 4, 712, 572} reads left 8, right 712, top 4, bottom 572.
const std::vector<std::string> kWindowLines = {
    "Source video window: left[0], right[720], top[0], bottom[576]",
    "Destination  video window: left[8], right[712], top[4], bottom[572]",
    "Approximate data rate: [8000000]",
    "Data error rate: [3]",
    "AvgTimePerFrame: [400000](UNITs)",
};

// Appends the parts in the order given, which matters because the recorded lines are compared as a
// sequence.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Gives seven lines, the first of them empty, so the major type is at index 1 and a format block's
// lines start at index 7. The three fixed values mirror what TypeWithBlock sets or leaves zero.
std::vector<std::string> MediaTypeHead(const char* major, const char* sub, const char* format)
{
    return {"",
            std::string("Majortype: [") + major + "]",
            std::string("Subtype: [") + sub + "]",
            "bFixedSizeSamples: [1]",
            "bTemporalCompression: [0]",
            "lSampleSize: [829440]",
            std::string("Formattype: [") + format + "]"};
}

// The block is borrowed, not copied: it must outlive the returned type, and since the tests pass
// locals it must not be released as task memory. The size is passed separately so that a case can
// describe a missing or short block.
AM_MEDIA_TYPE TypeWithBlock(REFGUID major, REFGUID sub, REFGUID format, void* block, ULONG size)
{
    AM_MEDIA_TYPE type = {};
    type.majortype = major;
    type.subtype = sub;
    type.formattype = format;
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = 829440;
    type.pbFormat = static_cast<BYTE*>(block);
    type.cbFormat = size;
    return type;
}

TEST(RavloLogTest, PrintfFormatsInTheMicrosoftDialectCutsAt511AndKeepsNothing)
{
    RavloLog log;
    // 2 to the 40th is 1099511627776, 13 characters; with two bars, "text" and "-5" that makes 21.
    EXPECT_EQ(log.Printf("%I64d|%s|%d", static_cast<LONGLONG>(1) << 40, "text", -5), 21);
    const std::string longText(700, 'x');
    // A cut text reports the 511 characters that were kept, not the 700 that were asked for as the
    // standard snprintf would.
    EXPECT_EQ(log.Printf("%s", longText.c_str()), 511);
    EXPECT_EQ(log.GetMessageCount(), 0);
}

TEST(RavloLogTest, AddMessageKeepsAtMost259CharactersOfEightBitText)
{
    RavloLog log;
    const std::u16string longText(300, u'a');
    log.AddMessage(longText.c_str());
    // Stops the test here if nothing was stored, because building a std::string from a null
    // GetMessage result is undefined.
    ASSERT_EQ(log.GetMessageCount(), 1);
    EXPECT_EQ(std::string(log.GetMessage(0)), std::string(259, 'a'));

    const std::u16string accented(200, u'\u00E9');  // two UTF-8 bytes each
    log.AddMessage(accented.c_str());
    ASSERT_EQ(log.GetMessageCount(), 2);
    const std::string kept = log.GetMessage(1);
    // The limit counts bytes, not characters. 259 is odd and each character takes two bytes, so
    // whole characters end at 258; the test accepts a cut at either place as long as the kept
    // bytes are a prefix of the full text.
    EXPECT_LE(kept.size(), 259u);
    std::string full;
    for (int index = 0; index < 200; ++index)
        full += "\xC3\xA9";
    EXPECT_EQ(full.compare(0, kept.size(), kept), 0);

    log.AddMessage(u"short");
    EXPECT_STREQ(log.GetMessage(2), "short");
}

// Of the three calls that add, just the first leaves an entry: AddMessageString and a null text do
// not change the count. Valid indexes run from 0 to the count minus one, and others give null,
// also after Clear.
TEST(RavloLogTest, MessageListAnswersOnlyInsideItsBounds)
{
    RavloLog log;
    EXPECT_EQ(log.GetMessage(0), nullptr);
    log.AddMessage(u"one");
    log.AddMessageString("not kept");
    log.AddMessage(nullptr);
    ASSERT_EQ(log.GetMessageCount(), 1);
    EXPECT_EQ(log.GetMessage(-1), nullptr);
    EXPECT_EQ(log.GetMessage(1), nullptr);
    EXPECT_STREQ(log.GetMessage(0), "one");
    log.Clear();
    EXPECT_EQ(log.GetMessageCount(), 0);
    EXPECT_EQ(log.GetMessage(0), nullptr);
}

TEST(RavloLogTest, LogErrorDescribesKnownAndUnknownResults)
{
    RecordingLog log;
    char known[160] = {};
    // The expected wording is fetched from the same platform function, so the test does not depend
    // on how the platform phrases the error.
    ASSERT_GT(AMGetErrorTextA(VFW_E_NOT_CONNECTED, known, sizeof(known)), 0u);
    log.LogError(VFW_E_NOT_CONNECTED);

    // The platform may describe any code; where it has no text the log makes one.
    const HRESULT unknown = static_cast<HRESULT>(0x8FFF1234);
    char platformText[160] = {};
    const bool described = AMGetErrorTextA(unknown, platformText, sizeof(platformText)) > 0;
    log.LogError(unknown);

    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], std::string("Error[0x80040209], desc.[") + known + "].");
    const std::string description = described ? platformText : "Unknown Error: 0x8fff1234";
    EXPECT_EQ(log.lines[1], "Error[0x8fff1234], desc.[" + description + "].");
}

// 0 to 3 are the BITMAPINFOHEADER compression values and have names of their own. Other codes are
// spelled from the lowest byte up with their case kept, as "dvsd" shows.
TEST(RavloLogTest, FourCCTextNamesTheBitmapCodesAndSpellsOthers)
{
    RavloLog log;
    const std::pair<DWORD, const char*> cases[] = {
        {0, "RGB"},
        {1, "RLE8"},
        {2, "RLE4"},
        {3, "BITF"},
        {FourCC('Y', 'U', 'Y', '2'), "YUY2"},
        {FourCC('d', 'v', 's', 'd'), "dvsd"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_STREQ(log.FourCCText(code), text) << code;
}

// No line at all may appear, not even the empty one that opens a media type dump.
TEST(RavloLogTest, EveryDumpRefusesANullPointerWithoutALine)
{
    RecordingLog log;
    const std::function<HRESULT()> dumps[] = {
        [&] { return log.DumpWaveFormat(nullptr); },      [&] { return log.DumpBitmapInfoHeader(nullptr); },
        [&] { return log.DumpVideoInfoHeader(nullptr); }, [&] { return log.DumpVideoInfoHeader2(nullptr); },
        [&] { return log.DumpMediaType(nullptr); },       [&] { return log.DumpPinMediaType(nullptr); },
    };
    for (const auto& dump : dumps)
        EXPECT_EQ(dump(), E_POINTER);
    EXPECT_TRUE(log.lines.empty());
}

TEST(RavloLogTest, DumpMediaTypeIssuesTheHeaderLinesThenTheFormatBlock)
{
    VIDEOINFOHEADER2 info2 = SampleVideoInfo2();
    // Copies the fields both headers share, so kWindowLines and kBitmapLines serve for either
    // format.
    VIDEOINFOHEADER info = {};
    info.rcSource = info2.rcSource;
    info.rcTarget = info2.rcTarget;
    info.dwBitRate = info2.dwBitRate;
    info.dwBitErrorRate = info2.dwBitErrorRate;
    info.AvgTimePerFrame = info2.AvgTimePerFrame;
    info.bmiHeader = info2.bmiHeader;
    WAVEFORMATEX wave = {};
    wave.wFormatTag = 1;
    wave.nChannels = 2;
    wave.nSamplesPerSec = 48000;
    wave.wBitsPerSample = 16;
    const std::vector<std::string> waveLines = {
        "Audio - stream format      [1]",
        "Audio - number of channels [2]",
        "Audio - samples per second [48000]",
        "Audio - bits per sample    [16]",
    };
    const std::vector<std::string> info2Lines = {
        "Specify how the video is interlaced: [1]",
        "Copy protection flags: [0]",
        "The X dimension of picture aspect ratio: [16]",
        "The Y dimension of picture aspect ratio: [9]",
    };
    // Stands for a GUID outside the log's name table; as a format type it must also keep the
    // attached block from being dumped.
    const GUID unlisted = {0x5E1A9C40, 0x2B7D, 0x4F13, {0x8A, 0x61, 0x0C, 0x3E, 0x94, 0x27, 0xB1, 0x40}};

    // The last cases have no block, an unknown format or a block that is too short:
    // VIDEOINFOHEADER has 88 bytes and VIDEOINFOHEADER2 needs 112. They expect the head lines
    // alone, and still S_OK.
    struct Case {
        const char* what;
        AM_MEDIA_TYPE type;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"VideoInfo2", TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2, &info2, sizeof(info2)),
         Joined({MediaTypeHead("MEDIATYPE_Video", "MEDIASUBTYPE_YUY2", "FORMAT_VideoInfo2"), kWindowLines, info2Lines,
                 kBitmapLines})},
        {"VideoInfo", TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_RGB24, FORMAT_VideoInfo, &info, sizeof(info)),
         Joined(
             {MediaTypeHead("MEDIATYPE_Video", "MEDIASUBTYPE_RGB24", "FORMAT_VideoInfo"), kWindowLines, kBitmapLines})},
        {"WaveFormatEx", TypeWithBlock(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, &wave, sizeof(wave)),
         Joined({MediaTypeHead("MEDIATYPE_Audio", "MEDIASUBTYPE_PCM", "FORMAT_WaveFormatEx"), waveLines})},
        {"FormatNone", TypeWithBlock(MEDIATYPE_Stream, GUID_NULL, FORMAT_None, nullptr, 0),
         MediaTypeHead("MEDIATYPE_Stream", "GUID_NULL", "FORMAT_None")},
        {"UnlistedGuids", TypeWithBlock(unlisted, unlisted, unlisted, &info, sizeof(info)),
         MediaTypeHead("Unknown GUID Name", "Unknown GUID Name", "Unknown GUID Name")},
        {"VideoInfoWithoutBlock", TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_YV12, FORMAT_VideoInfo, nullptr, 0),
         MediaTypeHead("MEDIATYPE_Video", "MEDIASUBTYPE_YV12", "FORMAT_VideoInfo")},
        {"VideoInfo2BlockTooShort",
         TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2, &info, sizeof(info)),
         MediaTypeHead("MEDIATYPE_Video", "MEDIASUBTYPE_YUY2", "FORMAT_VideoInfo2")},
    };
    for (const Case& c : cases) {
        // A fresh log for each case, since the recorded lines would otherwise pile up from one
        // case to the next.
        RecordingLog log;
        EXPECT_EQ(log.DumpMediaType(&c.type), S_OK) << c.what;
        EXPECT_EQ(log.lines, c.lines) << c.what;
    }
}

// A connected pin as far as the log asks: its connection type, with a
// format block in task memory that the log must free.
class ConnectedPin final : public IPin {
public:
    // A failing answer is what ConnectionMediaType returns; with a success code it fills in the
    // type and returns S_OK.
    explicit ConnectedPin(HRESULT answer) : m_answer(answer) {}
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // References are not counted: the tests keep the pin on the stack, so Release must never
    // delete it.
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    STDMETHODIMP ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    STDMETHODIMP Disconnect() override { return E_NOTIMPL; }
    STDMETHODIMP ConnectedTo(IPin**) override { return E_NOTIMPL; }
    // On failure the caller's structure is left untouched. On success it is zeroed first, which
    // leaves pUnk null, and ownership of the block passes to the caller.
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* pmt) override
    {
        if (FAILED(m_answer))
            return m_answer;
        *pmt = {};
        pmt->majortype = MEDIATYPE_Audio;
        pmt->subtype = MEDIASUBTYPE_PCM;
        pmt->formattype = FORMAT_WaveFormatEx;
        auto* wave = static_cast<WAVEFORMATEX*>(CoTaskMemAlloc(sizeof(WAVEFORMATEX)));
        *wave = {};
        wave->wFormatTag = 1;
        wave->nChannels = 1;
        wave->nSamplesPerSec = 8000;
        wave->wBitsPerSample = 16;
        pmt->pbFormat = reinterpret_cast<BYTE*>(wave);
        pmt->cbFormat = sizeof(WAVEFORMATEX);
        return S_OK;
    }
    STDMETHODIMP QueryPinInfo(PIN_INFO*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryDirection(PIN_DIRECTION*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryId(LPWSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes**) override { return E_NOTIMPL; }
    STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP EndOfStream() override { return E_NOTIMPL; }
    STDMETHODIMP BeginFlush() override { return E_NOTIMPL; }
    STDMETHODIMP EndFlush() override { return E_NOTIMPL; }
    STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return E_NOTIMPL; }

private:
    const HRESULT m_answer;
};

TEST(RavloLogTest, DumpPinMediaTypeDumpsTheConnectionTypeOrReturnsTheFailure)
{
    RecordingLog log;
    ConnectedPin unconnected(VFW_E_NOT_CONNECTED);
    EXPECT_EQ(log.DumpPinMediaType(&unconnected), VFW_E_NOT_CONNECTED);
    EXPECT_TRUE(log.lines.empty());

    ConnectedPin connected(S_OK);
    EXPECT_EQ(log.DumpPinMediaType(&connected), S_OK);
    // Seven head lines and four audio lines make 11; index 9 is the third audio line, the sample
    // rate.
    ASSERT_EQ(log.lines.size(), 11u);
    EXPECT_EQ(log.lines[1], "Majortype: [MEDIATYPE_Audio]");
    EXPECT_EQ(log.lines[9], "Audio - samples per second [8000]");
}

TEST(RavloLogTest, TimeTextIsTheLocalTimeOfDay)
{
    RavloLog log;
    // The text is read between two clock readings, so its second must lie in or next to that span.
    // Formatting every candidate moment, instead of calculating with the text, keeps this right
    // across midnight.
    const std::time_t before = std::time(nullptr);
    const std::string text = log.GetTimeText();
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(text.size(), 8u);
    EXPECT_EQ(text[2], ':');
    EXPECT_EQ(text[5], ':');
    std::tm local = {};
    bool matches = false;
    // time() may run on a coarser clock than the local time: allow a second each way.
    for (std::time_t moment = before - 1; moment <= after + 1; ++moment) {
        localtime_r(&moment, &local);
        char expected[16] = {};
        std::strftime(expected, sizeof(expected), "%H:%M:%S", &local);
        matches = matches || text == expected;
    }
    EXPECT_TRUE(matches) << text;
}

// Saving reports success yet leaves the disk alone, even with a message in the list. The folder is
// newly made, so a file found at the path could not be left over from an earlier run.
TEST(RavloLogTest, SaveToFileCreatesNoFile)
{
    RavloLog log;
    log.AddMessage(u"something to save");
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char folder[] = "/tmp/ravlo-log-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/engine.log";
    EXPECT_EQ(log.SaveToFile(path.c_str()), S_OK);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    rmdir(folder);
}

}  // namespace
