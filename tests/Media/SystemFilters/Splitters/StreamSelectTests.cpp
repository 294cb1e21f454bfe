/*
 * Checks how the MPEG demuxer lists and switches its streams through IAMStreamSelect. One test
 * compares every entry with the matching output pin and covers index limits, one asks a demuxer
 * with no input, and one plays the same graph twice, first with the sound switched off and then
 * with all streams on. Stream indices are expected to follow the order of the output pins.
 */
#include "SplitterFixtures.h"
#include "SplitterGraph.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr LONG kPlayTimeoutMs = 30000;
// The VOB fixture: MPEG-2 video and AC-3 sound.
constexpr std::size_t kVobCase = 8;

// Gives a null pointer when the filter lacks the interface; the tests assert on it before use.
ComPtr<IAMStreamSelect> StreamSelect(IBaseFilter* filter)
{
    ComPtr<IAMStreamSelect> select;
    filter->QueryInterface(IID_IAMStreamSelect, select.ReleaseAndGetVoidAddressOf());
    return select;
}

TEST(MpegStreamSelectTest, InfoDescribesEveryPinWithMemoryTheCallerFrees)
{
    const std::string path = FixturePath(kSplitterCases[kVobCase].fixture);
    ASSERT_FALSE(path.empty());
    SplitterGraph graph;
    ASSERT_EQ(S_OK, graph.Open(path, CLSID_TestMpegDemuxer));
    ComPtr<IAMStreamSelect> select = StreamSelect(graph.Parser());
    ASSERT_TRUE(select);
    DWORD count = 0;
    ASSERT_EQ(S_OK, select->Count(&count));
    ASSERT_EQ(graph.Outputs().size(), count);
    for (DWORD i = 0; i < count; ++i) {
        AM_MEDIA_TYPE* type = nullptr;
        DWORD flags = 0;
        // This and several variables below start with values that would be wrong as answers, so
        // the checks show that Info really wrote them: locale goes from 1 to 0, group from 99 to 0
        // or 1, and unknown from a dummy pointer to null.
        LCID locale = 1;
        DWORD group = 99;
        WCHAR* name = nullptr;
        IUnknown* object = nullptr;
        IUnknown* unknown = reinterpret_cast<IUnknown*>(1);
        ASSERT_EQ(S_OK, select->Info(static_cast<LONG>(i), &type, &flags, &locale, &group, &name, &object, &unknown));
        ASSERT_TRUE(type);
        AM_MEDIA_TYPE connected = {};
        ASSERT_EQ(S_OK, graph.Outputs()[i]->ConnectionMediaType(&connected));
        EXPECT_TRUE(MediaType(connected).Equals(*type));
        // Video streams form group 0 and everything else group 1.
        EXPECT_EQ(IsEqualGUID(type->majortype, MEDIATYPE_Video) ? 0u : 1u, group);
        // connected lives on the stack, so only what it points to is freed. type was allocated by
        // Info, so DeleteMediaType frees the structure as well.
        FreeMediaType(connected);
        DeleteMediaType(type);
        EXPECT_EQ(AMSTREAMSELECTINFO_ENABLED, flags);
        EXPECT_EQ(0u, locale);
        PIN_INFO info = {};
        ASSERT_EQ(S_OK, graph.Outputs()[i]->QueryPinInfo(&info));
        ASSERT_TRUE(name);
        EXPECT_EQ(std::u16string(info.achName), std::u16string(name));
        // QueryPinInfo hands out a counted reference to the filter, which would leak without this.
        info.pFilter->Release();
        CoTaskMemFree(name);
        ComPtr<IPin> pin;
        ASSERT_TRUE(object);
        // Asking for IPin first makes the comparison one between pointers of the same interface.
        ASSERT_EQ(S_OK, object->QueryInterface(IID_IPin, pin.ReleaseAndGetVoidAddressOf()));
        EXPECT_EQ(graph.Outputs()[i].Get(), pin.Get());
        object->Release();
        EXPECT_EQ(nullptr, unknown);
    }
    // Callers may ask for the name alone, as the engine does.
    WCHAR* name = nullptr;
    EXPECT_EQ(S_OK, select->Info(0, nullptr, nullptr, nullptr, nullptr, &name, nullptr, nullptr));
    CoTaskMemFree(name);
    // Valid indices run from 0 to count - 1. One past the end and, below, -1 both give S_FALSE
    // rather than an error.
    EXPECT_EQ(S_FALSE, select->Info(static_cast<LONG>(count), nullptr, nullptr, nullptr, nullptr, &name, nullptr,
                                    nullptr));
    EXPECT_EQ(S_FALSE, select->Info(-1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(E_POINTER, select->Count(nullptr));
}

TEST(MpegStreamSelectTest, AnUnconnectedDemuxerHasNoStreams)
{
    ComPtr<IBaseFilter> demuxer;
    ASSERT_EQ(S_OK, FilterMapper::Instance().CreateInstance(CLSID_TestMpegDemuxer, IID_IBaseFilter,
                                                            demuxer.ReleaseAndGetVoidAddressOf()));
    ComPtr<IAMStreamSelect> select = StreamSelect(demuxer);
    ASSERT_TRUE(select);
    // Starts at 7 so that the 0 expected below must come from the call.
    DWORD count = 7;
    EXPECT_EQ(S_OK, select->Count(&count));
    EXPECT_EQ(0u, count);
    // With no streams even index 0 is out of range.
    EXPECT_EQ(E_INVALIDARG, select->Enable(0, AMSTREAMSELECTENABLE_ENABLE));
}

TEST(MpegStreamSelectTest, ADisabledStreamOnlyEnds)
{
    const std::string path = FixturePath(kSplitterCases[kVobCase].fixture);
    ASSERT_FALSE(path.empty());
    const ProbedFile probed = ProbeFile(path);
    SplitterGraph graph;
    ASSERT_EQ(S_OK, graph.Open(path, CLSID_TestMpegDemuxer));
    ComPtr<IAMStreamSelect> select = StreamSelect(graph.Parser());
    ASSERT_TRUE(select);
    // The checks below take stream 0 as video and stream 1 as sound.
    ASSERT_EQ(2u, graph.Outputs().size());
    // Flags of 0 switch the stream off.
    ASSERT_EQ(S_OK, select->Enable(1, 0));
    DWORD flags = AMSTREAMSELECTINFO_ENABLED;
    ASSERT_EQ(S_OK, select->Info(1, nullptr, &flags, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0u, flags);
    EXPECT_EQ(E_INVALIDARG, select->Enable(2, AMSTREAMSELECTENABLE_ENABLE));

    LONG code = 0;
    ASSERT_EQ(S_OK, graph.Play(kPlayTimeoutMs, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    std::vector<CountedStream> counts = graph.Counts();
    EXPECT_GT(counts[0].samples, 0);
    EXPECT_EQ(0, counts[1].samples + counts[1].prerollSamples);
    // A graph completes only after every renderer has seen its stream end, so a disabled stream
    // must still send that or Play would time out.
    EXPECT_TRUE(counts[1].ended);

    // ENABLEALL applies to all streams, whichever index goes with it.
    ASSERT_EQ(S_OK, select->Enable(0, AMSTREAMSELECTENABLE_ENABLEALL));
    ASSERT_EQ(S_OK, graph.Play(kPlayTimeoutMs, &code));
    counts = graph.Counts();
    int probedAudio = 0;
    for (const ProbedStream& stream : probed.streams)
        if (stream.codecType == "audio")
            probedAudio = stream.packets;
    // Stream 1 counted nothing in the first run, so this total comes from the second run alone.
    EXPECT_EQ(probedAudio, counts[1].samples + counts[1].prerollSamples);
}

} // namespace
