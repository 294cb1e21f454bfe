// Building graphs: names, enumeration, direct and intelligent connection,
// rollback, Disconnect/Reconnect, RemoveFilter, RenderFile.

#include "GraphFixture.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"
#include "Platform/Win32/CodePageText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace graphtest {
namespace {

using FilterGraphTest = GraphFixture;

// COM identity is what makes this one object: however many interfaces are handed out, each must
// lead back to the same IUnknown. That is why the loop compares with SameObject and not by raw
// pointer, which may differ from interface to interface.
TEST_F(FilterGraphTest, AnswersEveryGraphInterfaceFromOneObject)
{
    const IID interfaces[] = {IID_IFilterGraph, IID_IFilterGraph2, IID_IMediaControl, IID_IMediaEvent,
                              IID_IMediaEventEx, IID_IMediaEventSink, IID_IMediaSeeking, IID_IMediaPosition,
                              IID_IMediaFilter, IID_IPersist, IID_IDispatch};
    for (const IID& iid : interfaces) {
        ComPtr<IUnknown> answer;
        EXPECT_EQ(S_OK, graph->QueryInterface(iid, answer.ReleaseAndGetVoidAddressOf()));
        EXPECT_TRUE(SameObject(answer, graph));
    }
    ComPtr<ICaptureGraphBuilder2> builder;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_ICaptureGraphBuilder2, builder.ReleaseAndGetVoidAddressOf()));
    EXPECT_EQ(S_OK, builder->SetFiltergraph(graph));
    ComPtr<IGraphBuilder> back;
    EXPECT_EQ(S_OK, builder->GetFiltergraph(&back));
    // Both sides are IGraphBuilder pointers here, so a plain pointer comparison is enough to show
    // that the builder kept the graph it was given and made no graph of its own.
    EXPECT_EQ(graph.Get(), back.Get());
}

// A name clash is not a failure. VFW_S_DUPLICATE_NAME is a success code: the filter is in the
// graph, but under a changed name, so a caller that needs the name has to read it back.
TEST_F(FilterGraphTest, GivesEveryFilterAUniqueName)
{
    const ComPtr<CountingRenderer> first = CountingRenderer::Create();
    const ComPtr<CountingRenderer> second = CountingRenderer::Create();
    const ComPtr<CountingRenderer> third = CountingRenderer::Create();
    // A null name is accepted, and the graph then makes up a name itself. The test asks just that
    // it isn't empty, so its form can change freely.
    const ComPtr<CountingRenderer> unnamed = CountingRenderer::Create();
    EXPECT_EQ(S_OK, graph->AddFilter(first, u"TRnd"));
    EXPECT_EQ(VFW_S_DUPLICATE_NAME, graph->AddFilter(second, u"TRnd"));
    EXPECT_EQ(VFW_S_DUPLICATE_NAME, graph->AddFilter(third, u"TRnd"));
    EXPECT_EQ(S_OK, graph->AddFilter(unnamed, nullptr));
    EXPECT_EQ(u"TRnd", NameOf(first));
    // The number counts the clashes on one base name: the first "TRnd" stays as it is, the second
    // becomes "TRnd 0001" and the third "TRnd 0002".
    EXPECT_EQ(u"TRnd 0001", NameOf(second));
    EXPECT_EQ(u"TRnd 0002", NameOf(third));
    EXPECT_FALSE(NameOf(unnamed).empty());

    ComPtr<IBaseFilter> found;
    EXPECT_EQ(S_OK, graph->FindFilterByName(u"TRnd 0001", &found));
    // The cast picks the IBaseFilter part of the renderer before comparing, since a class with
    // several COM bases can have a different address for each of them.
    EXPECT_EQ(static_cast<IBaseFilter*>(second.Get()), found.Get());
    EXPECT_EQ(VFW_E_NOT_FOUND, graph->FindFilterByName(u"none", &found));
    // The same object can't be in the graph twice, and offering a new name doesn't help: the
    // second add is refused with E_INVALIDARG.
    EXPECT_EQ(E_INVALIDARG, graph->AddFilter(first, u"again"));
    EXPECT_EQ(E_POINTER, graph->AddFilter(nullptr, u"x"));
}

TEST_F(FilterGraphTest, EnumeratorGoesOutOfSyncAndResetTakesAFreshSnapshot)
{
    const ComPtr<IBaseFilter> source = FrameSource::Create();
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(renderer, u"Renderer");
    ComPtr<IEnumFilters> list;
    ASSERT_EQ(S_OK, graph->EnumFilters(&list));
    ComPtr<IBaseFilter> filter;
    ULONG fetched = 0;
    ASSERT_EQ(S_OK, list->Next(1, &filter, &fetched));

    // Take one, remove, Reset, repeat: the way graphs are emptied.
    ASSERT_EQ(S_OK, graph->RemoveFilter(filter));
    // Removing a filter makes an enumerator that is already open stale. It reports this instead of
    // walking on through a list that has changed, and the caller must call Reset before Next works
    // again.
    EXPECT_EQ(VFW_E_ENUM_OUT_OF_SYNC, list->Next(1, &filter, &fetched));
    EXPECT_EQ(S_OK, list->Reset());
    ASSERT_EQ(S_OK, list->Next(1, &filter, &fetched));
    ASSERT_EQ(S_OK, graph->RemoveFilter(filter));
    EXPECT_EQ(S_OK, list->Reset());
    // Two filters were added and both are gone, so the fresh snapshot is empty: Next gives S_FALSE
    // and a count of 0, which is how an emptying loop knows it is finished.
    EXPECT_EQ(S_FALSE, list->Next(1, &filter, &fetched));
    EXPECT_EQ(0u, fetched);
}

// ConnectDirect joins exactly the two pins given. With a full type it may use that type and no
// other; with null the pins settle on one between themselves.
TEST_F(FilterGraphTest, ConnectDirectWithAndWithoutAType)
{
    const ComPtr<IBaseFilter> source = FrameSource::Create();
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(renderer, u"Renderer");

    // The source offers Plain frames, so asking for Packed has to fail. Both pins are checked
    // afterwards, because a connection is made from two halves and a failure must not leave one of
    // them set.
    MediaType refused = FrameType(SUBTYPE_Packed);
    EXPECT_TRUE(FAILED(graph->ConnectDirect(Out(source), In(renderer), &refused)));
    EXPECT_FALSE(Connected(Out(source)));
    EXPECT_FALSE(Connected(In(renderer)));

    MediaType exact = FrameType(SUBTYPE_Plain);
    ASSERT_EQ(S_OK, graph->ConnectDirect(Out(source), In(renderer), &exact));
    AM_MEDIA_TYPE agreed = {};
    ASSERT_EQ(S_OK, In(renderer)->ConnectionMediaType(&agreed));
    EXPECT_EQ(SUBTYPE_Plain, agreed.subtype);
    // ConnectionMediaType fills in a copy whose format block belongs to the caller, so it has to
    // be freed here.
    FreeMediaType(agreed);

    // Disconnect acts on one pin at a time, so both ends must be released before the pair can be
    // connected again.
    ASSERT_EQ(S_OK, graph->Disconnect(Out(source)));
    ASSERT_EQ(S_OK, graph->Disconnect(In(renderer)));
    EXPECT_EQ(S_OK, graph->ConnectDirect(Out(source), In(renderer), nullptr));
    // The count is still source plus renderer: a direct connection never brings in a converter.
    EXPECT_EQ(2u, Filters().size());
}

TEST_F(FilterGraphTest, ConnectDirectRejectsBadPins)
{
    const ComPtr<IBaseFilter> source = FrameSource::Create();
    const ComPtr<CountingRenderer> inGraph = CountingRenderer::Create();
    const ComPtr<CountingRenderer> outside = CountingRenderer::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(inGraph, u"Renderer");
    EXPECT_EQ(E_POINTER, graph->ConnectDirect(nullptr, In(inGraph), nullptr));
    // Both pins are good and in the graph, but they are passed in the wrong order. The output pin
    // comes first, and the graph does not swap them for the caller.
    EXPECT_EQ(VFW_E_INVALID_DIRECTION, graph->ConnectDirect(In(inGraph), Out(source), nullptr));
    // The renderer outside was never added, so its pin is refused by the direct and the
    // intelligent connection alike, and the filter itself can't be removed either.
    EXPECT_EQ(VFW_E_NOT_IN_GRAPH, graph->ConnectDirect(Out(source), In(outside), nullptr));
    EXPECT_EQ(VFW_E_NOT_IN_GRAPH, graph->Connect(Out(source), In(outside)));
    EXPECT_EQ(VFW_E_NOT_IN_GRAPH, graph->RemoveFilter(outside));
}

// The source gives Packed frames and the renderer doesn't take them, so Connect has to find a
// filter between the two. The fixture has registered one for Packed input, and the finished graph
// must hold that one and no leftovers from the search.
TEST_F(FilterGraphTest, ConnectInsertsTheRegisteredConverterAndNothingMore)
{
    const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Packed);
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(renderer, u"Renderer");
    ASSERT_EQ(S_OK, graph->Connect(Out(source), In(renderer)));

    const std::vector<ComPtr<IBaseFilter>> filters = Filters();
    ASSERT_EQ(3u, filters.size());
    // The chain is followed backwards from the renderer: the owner of its peer pin is the inserted
    // filter, and the peer of that filter's input must belong to the source. Together this proves
    // source, converter, renderer with nothing else between.
    const ComPtr<IBaseFilter> middle = OwnerFilter(ConnectedPeer(In(renderer)));
    EXPECT_EQ(CLSID_Converter, ClassOf(middle));
    EXPECT_EQ(u"Test Converter", NameOf(middle));
    EXPECT_TRUE(SameObject(OwnerFilter(ConnectedPeer(In(middle))), source));
}

TEST_F(FilterGraphTest, ConnectIsTheSameForTheSameGraph)
{
    // A stream only the dead end takes: it is tried and taken out again each time.
    for (int round = 0; round < 3; ++round) {
        // All three rounds use the same graph object with new filters, so anything an earlier
        // round left behind could change what the next Connect picks.
        const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Packed);
        const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
        graph->AddFilter(source, u"Source");
        graph->AddFilter(renderer, u"Renderer");
        ASSERT_EQ(S_OK, graph->Connect(Out(source), In(renderer)));
        EXPECT_EQ(u"Test Converter", NameOf(OwnerFilter(ConnectedPeer(In(renderer)))));
        // Filters() returns a vector that holds its own references, so filters can be removed
        // inside the loop. Doing the same while walking a live enumerator would put it out of sync
        // after the first removal.
        for (const ComPtr<IBaseFilter>& f : Filters())
            graph->RemoveFilter(f);
    }
}

// Connect may insert and join filters while it searches. When the search fails, all of that has to
// be undone, so the test checks the filter count as well as the pins, including those of a filter
// that was there before.
TEST_F(FilterGraphTest, RefusedConnectionLeavesNoHalfBuiltGraph)
{
    struct Case {
        const char* what;
        GUID subtype;
    };
    const Case cases[] = {
        {"no filter takes the stream", SUBTYPE_Nowhere},
        {"a registered filter takes it but nothing takes its output", SUBTYPE_Orphan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ComPtr<IBaseFilter> source = FrameSource::Create(c.subtype);
        const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
        // An in-graph transform with a free input is tried too, and must be left as it was.
        const ComPtr<IBaseFilter> spare = TestTransform::Create(CLSID_PassTransform, SUBTYPE_Orphan, SUBTYPE_Nowhere);
        graph->AddFilter(source, u"Source");
        graph->AddFilter(renderer, u"Renderer");
        graph->AddFilter(spare, u"Spare");
        // Three filters went in and three must remain. With SUBTYPE_Orphan the registered dead end
        // matches the stream, so a fourth filter here would be a trial that was not taken back.
        EXPECT_EQ(VFW_E_CANNOT_CONNECT, graph->Connect(Out(source), In(renderer)));
        EXPECT_EQ(3u, Filters().size());
        EXPECT_FALSE(Connected(Out(source)));
        EXPECT_FALSE(Connected(In(renderer)));
        EXPECT_FALSE(Connected(In(spare)));
        // Render starts from the same pin but may choose where the stream ends. It fails with its
        // own code, VFW_E_CANNOT_RENDER, and must clean up just as Connect does.
        EXPECT_EQ(VFW_E_CANNOT_RENDER, graph->Render(Out(source)));
        EXPECT_EQ(3u, Filters().size());
        for (const ComPtr<IBaseFilter>& f : Filters())
            graph->RemoveFilter(f);
    }
}

// Render ranks its solutions by how many outputs reach a renderer first, and by how few filters
// were inserted after that. Outputs that cannot be rendered turn the result into
// VFW_S_PARTIAL_RENDER, which is still success; it fails once no output renders at all.
TEST_F(FilterGraphTest, RenderPrefersEveryOutputRenderedOverFewerFilters)
{
    struct Case {
        const char* what;
        std::vector<GUID> outputs;
        HRESULT result;
        std::vector<bool> rendered;
        // Expected size of the graph afterwards. Source, splitter and renderer make 3; a Packed
        // output adds the converter and makes 4. In the last case it stays 3, so the filters that
        // were already there survive the failure.
        size_t filters;
    };
    // The splitter's first output needs the registered converter, its second
    // goes straight to the renderer: found with no inserted filter, the
    // second alone must not end the search, even when a third output can
    // never be rendered.
    const Case cases[] = {
        {"one output needs a converter", {SUBTYPE_Packed, SUBTYPE_Plain}, S_OK, {true, true}, 4},
        {"one output goes nowhere", {SUBTYPE_Plain, SUBTYPE_Nowhere}, VFW_S_PARTIAL_RENDER, {true, false}, 3},
        {"one output goes nowhere, one needs a converter",
         {SUBTYPE_Packed, SUBTYPE_Plain, SUBTYPE_Nowhere},
         VFW_S_PARTIAL_RENDER,
         {true, true, false},
         4},
        {"no output renders", {SUBTYPE_Nowhere, SUBTYPE_Nowhere}, VFW_E_CANNOT_RENDER, {false, false}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Orphan);
        const ComPtr<IBaseFilter> splitter = TestTransform::CreateSplitter(SUBTYPE_Orphan, c.outputs);
        // Two inputs let two splitter outputs end in the same renderer. With one input, the cases
        // that expect two rendered outputs could not be met.
        const ComPtr<CountingRenderer> renderer = CountingRenderer::Create(2);
        graph->AddFilter(source, u"Source");
        graph->AddFilter(splitter, u"Splitter");
        graph->AddFilter(renderer, u"Renderer");
        EXPECT_EQ(c.result, graph->Render(Out(source)));
        EXPECT_EQ(c.filters, Filters().size());
        for (size_t i = 0; i < c.rendered.size(); ++i)
            EXPECT_EQ(c.rendered[i], Connected(Out(splitter, i))) << "output " << i;
        for (const ComPtr<IBaseFilter>& f : Filters())
            graph->RemoveFilter(f);
    }
}

// Two filters could do this conversion: the one added here and the one registered in the mapper.
// The one in the graph has to win, so the count stays at 3 and the renderer's peer belongs to that
// very object.
TEST_F(FilterGraphTest, ConnectUsesAFilterAlreadyInTheGraphBeforeTheMapper)
{
    const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Packed);
    const ComPtr<IBaseFilter> own = TestTransform::Create(CLSID_PassTransform, SUBTYPE_Packed, SUBTYPE_Plain);
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(own, u"Own converter");
    graph->AddFilter(renderer, u"Renderer");
    ASSERT_EQ(S_OK, graph->Connect(Out(source), In(renderer)));
    EXPECT_EQ(3u, Filters().size());
    EXPECT_TRUE(SameObject(OwnerFilter(ConnectedPeer(In(renderer))), own));
}

TEST_F(FilterGraphTest, DisconnectAndReconnect)
{
    const ComPtr<IBaseFilter> source = FrameSource::Create();
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(renderer, u"Renderer");
    EXPECT_EQ(VFW_E_NOT_CONNECTED, graph->Reconnect(Out(source)));
    ASSERT_EQ(S_OK, graph->Connect(Out(source), In(renderer)));
    // Reconnect may be called with either end. Here it gets the input pin, and afterwards the same
    // two pins must be joined again.
    EXPECT_EQ(S_OK, graph->Reconnect(In(renderer)));
    EXPECT_TRUE(SameObject(ConnectedPeer(In(renderer)), Out(source)));

    // One side at a time, as callers do.
    EXPECT_EQ(S_OK, graph->Disconnect(Out(source)));
    EXPECT_FALSE(Connected(Out(source)));
    EXPECT_EQ(S_OK, graph->Disconnect(In(renderer)));
    EXPECT_FALSE(Connected(In(renderer)));
    // Disconnecting a pin that is already free is harmless and gives S_FALSE. Since that is a
    // success code too, a caller that wants to know whether anything was connected must compare
    // the exact value.
    EXPECT_EQ(S_FALSE, graph->Disconnect(In(renderer)));
}

TEST_F(FilterGraphTest, RemovedFilterKeepsItsStateAndCanBeAddedAgain)
{
    const ComPtr<IBaseFilter> source = FrameSource::Create();
    const ComPtr<CountingRenderer> writer = CountingRenderer::Create();
    // The tag stands for settings a caller has made on the filter. Reading 42 again after the
    // filter was removed and added back shows that the graph let go of the object without
    // resetting it.
    writer->tag = 42;
    graph->AddFilter(source, u"Source");
    graph->AddFilter(writer, u"Avi writer MS");
    ASSERT_EQ(S_OK, graph->Connect(Out(source), In(writer)));

    ASSERT_EQ(S_OK, graph->RemoveFilter(writer));
    // RemoveFilter breaks the connection at both ends, unlike Disconnect, so the filter that stays
    // in the graph has a free pin and can be connected again further down.
    EXPECT_FALSE(Connected(Out(source)));
    EXPECT_FALSE(Connected(In(writer)));
    FILTER_INFO info = {};
    writer->QueryFilterInfo(&info);
    // A removed filter must no longer point to its graph. As pGraph is null, there is no reference
    // to release here, in contrast to the second query below.
    EXPECT_EQ(nullptr, info.pGraph);

    ASSERT_EQ(S_OK, graph->AddFilter(writer, u"Avi writer MS"));
    EXPECT_EQ(42, writer->tag);
    EXPECT_EQ(u"Avi writer MS", NameOf(writer));
    ASSERT_EQ(S_OK, graph->Connect(Out(source), In(writer)));

    // And into another graph, as a source moves from a private graph.
    ASSERT_EQ(S_OK, graph->RemoveFilter(source));
    ComPtr<IGraphBuilder> other;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                     other.ReleaseAndGetVoidAddressOf()));
    ASSERT_EQ(S_OK, other->AddFilter(source, u"Source"));
    FILTER_INFO moved = {};
    source->QueryFilterInfo(&moved);
    EXPECT_TRUE(SameObject(moved.pGraph, other));
    // QueryFilterInfo adds a reference to the graph it returns, and the caller has to give it back
    // or the second graph would never be destroyed.
    if (moved.pGraph)
        moved.pGraph->Release();
}

// Adds a source filter to the mapper together with two rules that lead from a file to it, one by
// content and one by extension. The static suite functions hide those of GraphFixture, so they
// must call them explicitly or the converter and the dead end would be missing.
class RenderFileTest : public GraphFixture {
protected:
    static void SetUpTestSuite()
    {
        GraphFixture::SetUpTestSuite();
        // MERIT_DO_NOT_USE keeps the source out of the search for connecting filters, so it can be
        // reached just through the source rules.
        FilterMapper::Instance().RegisterFilter(
            {CLSID_FrameSource, u"Frame Source", MERIT_DO_NOT_USE, {}, &FrameSource::CreateInstance, {}});
        SourceRule byContent;
        byContent.source = CLSID_FrameSource;
        // The pattern is looked for 4 bytes into the file, which is why the test content starts
        // with four zero bytes before "FRMS".
        byContent.patterns.push_back({4, {'F', 'R', 'M', 'S'}, {}});
        FilterMapper::Instance().RegisterSourceRule(byContent);
        SourceRule byName;
        byName.source = CLSID_FrameSource;
        byName.extensions.push_back(".FRAMES");
        FilterMapper::Instance().RegisterSourceRule(byName);
    }
    static void TearDownTestSuite()
    {
        FilterMapper::Instance().UnregisterSourceRules(CLSID_FrameSource);
        FilterMapper::Instance().UnregisterFilter(CLSID_FrameSource);
        GraphFixture::TearDownTestSuite();
    }

    // Writes the bytes unchanged in binary mode to the temporary directory, remembers the path so
    // that TearDown deletes the file, and returns the name as UTF-16, the form the graph takes.
    std::u16string WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        m_files.push_back(path);
        return Utf8ToUtf16(path.string());
    }
    void TearDown() override
    {
        for (const auto& f : m_files)
            std::filesystem::remove(f);
        GraphFixture::TearDown();
    }

private:
    std::vector<std::filesystem::path> m_files;
};

TEST_F(RenderFileTest, EndsTheStreamInOneOfFiftyRenderers)
{
    std::vector<ComPtr<CountingRenderer>> renderers;
    for (int i = 0; i < 50; ++i) {
        char16_t name[16];
        // Pads the number to eight digits, so 7 gives "TRND00000007". That is 12 characters plus
        // the terminator, which fits the buffer of 16; the loop below runs to size() inclusive in
        // order to copy the terminator too.
        const std::string text = "TRND" + std::string(8 - std::to_string(i).size(), '0') + std::to_string(i);
        for (size_t k = 0; k <= text.size(); ++k)
            name[k] = static_cast<char16_t>(text.c_str()[k]);
        renderers.push_back(CountingRenderer::Create());
        ASSERT_EQ(S_OK, graph->AddFilter(renderers.back(), name));
    }
    // The length is given because the text starts with zero bytes: built from the bare literal,
    // the string would end at the first of them and be empty. The extension matches no rule, so
    // the content alone has to find the source.
    const std::u16string file = WriteFile("dsgraph-content.bin", std::string("\0\0\0\0FRMS rest", 14));
    ASSERT_EQ(S_OK, graph->RenderFile(file.c_str(), nullptr));

    int connected = 0;
    for (const ComPtr<CountingRenderer>& r : renderers)
        connected += Connected(r->InputPin(0)) ? 1 : 0;
    EXPECT_EQ(1, connected);
    // Fifty renderers plus the source: the stream goes straight into one of them, and no converter
    // is inserted.
    EXPECT_EQ(51u, Filters().size());
    EXPECT_TRUE(Connected(renderers[0]->InputPin(0)));
}

TEST_F(RenderFileTest, ChoosesTheSourceByContentThenByExtension)
{
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
    graph->AddFilter(renderer, u"Renderer");
    // The content doesn't match the pattern, so the choice falls to the extension. The rule was
    // registered as ".FRAMES" and the file ends in ".frames", so the comparison must ignore case.
    const std::u16string file = WriteFile("dsgraph-named.frames", "no pattern here");
    ComPtr<IBaseFilter> source;
    ASSERT_EQ(S_OK, graph->AddSourceFilter(file.c_str(), u"Named", &source));
    EXPECT_EQ(CLSID_FrameSource, ClassOf(source));
    EXPECT_EQ(u"Named", NameOf(source));
    EXPECT_EQ(file, static_cast<FrameSource*>(source.Get())->FileName());
}

TEST_F(RenderFileTest, MissingFileFailsAndLeavesTheGraphAlone)
{
    const std::u16string missing = Utf8ToUtf16((std::filesystem::temp_directory_path() / "dsgraph-none.frames").string());
    // The extension would lead to a source, but a missing file is reported as such and not as a
    // stream that can't be rendered. No source may stay behind.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), graph->RenderFile(missing.c_str(), nullptr));
    EXPECT_TRUE(Filters().empty());
}

TEST_F(RenderFileTest, FileWithNoRendererForItsStreamFailsAndRemovesTheSource)
{
    const std::u16string file = WriteFile("dsgraph-alone.frames", "x");
    EXPECT_EQ(VFW_E_CANNOT_RENDER, graph->RenderFile(file.c_str(), nullptr));
    // The source can be found and loaded, but the graph has no renderer for its stream. RenderFile
    // then has to take out the source it added itself.
    EXPECT_TRUE(Filters().empty());
}

} // namespace
} // namespace graphtest
