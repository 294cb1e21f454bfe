/*
 * Checks how pins agree on a connection, report it and drop it, and what pins and filters tell
 * about themselves. The fixture has a source that offers SUBTYPE_TestA and a renderer with two
 * inputs. Tests look at both ends after an attempt, because a failed one must leave neither pin
 * connected. Pointers, strings and media types handed out by a call belong to the caller, so tests
 * give them back by hand where no ComPtr does.
 */
#include "TestFilters.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/Com/ComApi.h"

#include <gtest/gtest.h>

namespace dstest {
namespace {

class PinConnectionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Both filters are stopped before unlinking, because a pin refuses Disconnect with
        // VFW_E_NOT_STOPPED while its filter is active.
        source->Stop();
        renderer->Stop();
        Unlink(source->Out(), renderer->In(0));
    }

    ComPtr<FrameSource> source{new FrameSource(3)};
    ComPtr<RecordingRenderer> renderer{new RecordingRenderer(2, {SUBTYPE_TestA, SUBTYPE_TestB})};
};

TEST_F(PinConnectionTest, ConnectWithoutTypeTakesTheOfferedOne)
{
    ASSERT_EQ(source->Out()->Connect(renderer->In(0), nullptr), S_OK);
    ComPtr<IPin> peer;
    ASSERT_EQ(source->Out()->ConnectedTo(&peer), S_OK);
    // The cast to IPin makes both sides the same interface pointer, which is what ConnectedTo
    // hands out.
    EXPECT_EQ(peer.Get(), static_cast<IPin*>(renderer->In(0)));
    ASSERT_EQ(renderer->In(0)->ConnectedTo(&peer), S_OK);
    EXPECT_EQ(peer.Get(), static_cast<IPin*>(source->Out()));

    AM_MEDIA_TYPE mt;
    ASSERT_EQ(renderer->In(0)->ConnectionMediaType(&mt), S_OK);
    EXPECT_EQ(mt.subtype, SUBTYPE_TestA);
    // ConnectionMediaType fills in a copy, whose format block and pUnk are the caller's to free.
    FreeMediaType(mt);
    EXPECT_NE(renderer->In(0)->Allocator(), nullptr);
    // Both ends must settle on one allocator, or the source would take buffers from a pool the
    // input did not agree to.
    EXPECT_EQ(renderer->In(0)->Allocator(), source->Out()->Allocator());
}

TEST_F(PinConnectionTest, TypesAreAcceptedOrRefused)
{
    struct Case {
        GUID major;
        GUID sub;
        GUID format;
        HRESULT expected;
    };
    // A partial type is matched against what the source offers: video with an open subtype finds
    // TestA, while audio finds nothing and gives VFW_E_NO_ACCEPTABLE_TYPES. A type with all three
    // GUIDs set is tried as it stands, so a refusal gives VFW_E_TYPE_NOT_ACCEPTED.
    const Case cases[] = {
        {MEDIATYPE_Video, SUBTYPE_TestA, FORMAT_None, S_OK},
        {MEDIATYPE_Video, GUID_NULL, GUID_NULL, S_OK},
        {MEDIATYPE_Video, SUBTYPE_TestB, FORMAT_None, VFW_E_TYPE_NOT_ACCEPTED},
        {MEDIATYPE_Audio, GUID_NULL, GUID_NULL, VFW_E_NO_ACCEPTABLE_TYPES},
        {MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, VFW_E_TYPE_NOT_ACCEPTED},
    };
    for (const Case& c : cases) {
        MediaType wanted(c.major, c.sub, c.format);
        EXPECT_EQ(source->Out()->Connect(renderer->In(0), &wanted), c.expected);
        const bool connected = c.expected == S_OK;
        EXPECT_EQ(source->Out()->IsConnected(), connected);
        EXPECT_EQ(renderer->In(0)->IsConnected(), connected);
        // Without this the next row would fail with VFW_E_ALREADY_CONNECTED instead of its own
        // result.
        Unlink(source->Out(), renderer->In(0));
    }
}

TEST_F(PinConnectionTest, InputRefusingTheSourceTypeLeavesBothUnconnected)
{
    ComPtr<RecordingRenderer> picky(new RecordingRenderer(1, {SUBTYPE_TestB}));
    // The source offers TestA only and this input was built for TestB only, so the list of offers
    // runs out.
    EXPECT_EQ(source->Out()->Connect(picky->In(0), nullptr), VFW_E_NO_ACCEPTABLE_TYPES);
    EXPECT_FALSE(source->Out()->IsConnected());
    EXPECT_FALSE(picky->In(0)->IsConnected());
    ComPtr<IPin> peer;
    EXPECT_EQ(source->Out()->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(peer.Get(), nullptr);
    AM_MEDIA_TYPE mt;
    EXPECT_EQ(picky->In(0)->ConnectionMediaType(&mt), VFW_E_NOT_CONNECTED);
}

TEST_F(PinConnectionTest, ConnectionRulesAreEnforced)
{
    EXPECT_EQ(source->Out()->Connect(nullptr, nullptr), E_POINTER);
    // Connect must be called on an output pin; here both pins are inputs.
    EXPECT_EQ(renderer->In(0)->Connect(renderer->In(1), nullptr), VFW_E_INVALID_DIRECTION);
    ASSERT_EQ(source->Out()->Connect(renderer->In(0), nullptr), S_OK);
    EXPECT_EQ(source->Out()->Connect(renderer->In(1), nullptr), VFW_E_ALREADY_CONNECTED);
    // Passes the type the pin already accepted, so only the existing connection can be the reason
    // for the refusal.
    EXPECT_EQ(renderer->In(0)->ReceiveConnection(source->Out(), &renderer->In(0)->CurrentMediaType()),
              VFW_E_ALREADY_CONNECTED);

    ASSERT_EQ(renderer->Pause(), S_OK);
    // Paused is enough to refuse; the filter does not have to be running.
    EXPECT_EQ(renderer->In(0)->Disconnect(), VFW_E_NOT_STOPPED);
    ASSERT_EQ(renderer->Stop(), S_OK);
    EXPECT_EQ(renderer->In(0)->Disconnect(), S_OK);
    // S_FALSE says that there was nothing left to disconnect. The source's pin is still connected
    // at this point and is dropped by Unlink in TearDown.
    EXPECT_EQ(renderer->In(0)->Disconnect(), S_FALSE);
}

TEST_F(PinConnectionTest, EnumeratorsHandOutCopies)
{
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(source->Out()->EnumMediaTypes(&types), S_OK);
    AM_MEDIA_TYPE* mt = nullptr;
    ULONG fetched = 0;
    ASSERT_EQ(types->Next(1, &mt, &fetched), S_OK);
    EXPECT_EQ(mt->subtype, SUBTYPE_TestA);
    DeleteMediaType(mt);
    // The source offers a single type, so the second call fetches nothing.
    EXPECT_EQ(types->Next(1, &mt, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(types->Reset(), S_OK);
    EXPECT_EQ(types->Skip(1), S_OK);
    EXPECT_EQ(types->Skip(1), S_FALSE);
    source->Out()->MediaTypesChanged();
    // The change makes an enumerator that was already handed out stale, and it stays so until
    // Reset.
    EXPECT_EQ(types->Next(1, &mt, nullptr), VFW_E_ENUM_OUT_OF_SYNC);
    types->Reset();
    EXPECT_EQ(types->Next(1, &mt, nullptr), S_OK);
    DeleteMediaType(mt);

    ComPtr<IEnumPins> pins;
    ASSERT_EQ(renderer->EnumPins(&pins), S_OK);
    IPin* got[3] = {};
    // Three are asked for and two exist: S_FALSE still hands out both, each with a reference that
    // the test releases below.
    ASSERT_EQ(pins->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(got[0], static_cast<IPin*>(renderer->In(0)));
    EXPECT_EQ(got[1], static_cast<IPin*>(renderer->In(1)));
    got[0]->Release();
    got[1]->Release();
    // Without a fetched count the caller could not tell how many of two came, so only a request
    // for one may leave it out.
    EXPECT_EQ(pins->Next(2, got, nullptr), E_POINTER);
}

TEST_F(PinConnectionTest, PinAndFilterInformation)
{
    PIN_INFO info;
    ASSERT_EQ(renderer->In(1)->QueryPinInfo(&info), S_OK);
    EXPECT_EQ(info.pFilter, static_cast<IBaseFilter*>(renderer.Get()));
    EXPECT_EQ(info.dir, PINDIR_INPUT);
    EXPECT_EQ(std::u16string(info.achName), u"In1");
    // QueryPinInfo adds a reference to the filter it returns.
    info.pFilter->Release();

    ComPtr<IPin> found;
    EXPECT_EQ(renderer->FindPin(u"In1", &found), S_OK);
    EXPECT_EQ(found.Get(), static_cast<IPin*>(renderer->In(1)));
    EXPECT_EQ(renderer->FindPin(u"Nope", &found), VFW_E_NOT_FOUND);
    LPWSTR id = nullptr;
    ASSERT_EQ(renderer->In(0)->QueryId(&id), S_OK);
    EXPECT_EQ(std::u16string(id), u"In0");
    // QueryId returns its string in task memory.
    CoTaskMemFree(id);

    FILTER_INFO filterInfo;
    ASSERT_EQ(renderer->QueryFilterInfo(&filterInfo), S_OK);
    EXPECT_EQ(filterInfo.pGraph, nullptr);
    EXPECT_EQ(filterInfo.achName[0], u'\0');

    EventGraph graph;
    ASSERT_EQ(renderer->JoinFilterGraph(&graph, u"Recorder"), S_OK);
    ASSERT_EQ(renderer->QueryFilterInfo(&filterInfo), S_OK);
    EXPECT_EQ(filterInfo.pGraph, static_cast<IFilterGraph*>(&graph));
    EXPECT_EQ(std::u16string(filterInfo.achName), u"Recorder");
    // QueryFilterInfo adds a reference to the graph, as QueryPinInfo does for the filter.
    filterInfo.pGraph->Release();
    // The graph is local and the renderer is a fixture member that outlives it, so the renderer
    // has to leave first.
    renderer->JoinFilterGraph(nullptr, nullptr);

    CLSID clsid;
    ASSERT_EQ(renderer->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TestRenderer);
    ComPtr<IAMFilterMiscFlags> flags;
    ASSERT_EQ(renderer->QueryInterface(IID_IAMFilterMiscFlags, reinterpret_cast<void**>(&flags)), S_OK);
    EXPECT_EQ(flags->GetMiscFlags(), AM_FILTER_MISC_FLAGS_IS_RENDERER);
    EXPECT_EQ(source->GetMiscFlags(), 0u);
}

} // namespace
} // namespace dstest
