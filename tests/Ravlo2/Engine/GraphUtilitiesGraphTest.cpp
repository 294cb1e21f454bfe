// Filter creation and lookup in a real filter graph.

#include "Ravlo2/Engine/GraphUtilities.h"

#include "SourceTestFilters.h"

#include "Platform/Com/ComApi.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace enginetest;

namespace {

// Checks how the utilities create filters, add them to a graph and find them again, using real
// filter graph objects. Each test starts with two empty graphs and fills them with artificial
// filters, whose pins are chosen freely, or with filters created by class. The result codes matter
// as much as the objects, since several functions use different success codes for different
// answers. Output variables are often preset to a value other than the expected one, which shows
// that the call really wrote them.
constexpr CLSID CLSID_AsyncReader = {0xE436EBB5, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr CLSID CLSID_TestRenderer = {0x42225D2E, 0xDEAF, 0x4421, {0x9D, 0x88, 0x89, 0x0B, 0xB5, 0x13, 0x14, 0xCA}};
constexpr CLSID CLSID_WmvDecoderDmo = {0x82D353DF, 0x90BD, 0x4382, {0x8B, 0xC2, 0x3F, 0x61, 0x92, 0xB7, 0x6E, 0x34}};
constexpr GUID DMOCATEGORY_VIDEO_DECODER = {0x4A69B442, 0x28BE, 0x4991, {0x96, 0x9C, 0xB5, 0x00, 0xAD, 0xF5, 0xD8, 0xA8}};
// Used as a class that cannot be created, as a preset for output variables and as the class
// reported by an artificial source filter.
constexpr CLSID CLSID_Nothing = {0x5B2D9C7F, 0x6E41, 0x4F0A, {0x9C, 0x3B, 0x11, 0x7E, 0x52, 0xA0, 0x3D, 0xFF}};

class GraphLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // std::addressof gives the address of the smart pointer itself, independent of what its
        // own & operator returns.
        for (ComPtr<IGraphBuilder>* g : {std::addressof(graph), std::addressof(other)})
            ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                             g->ReleaseAndGetVoidAddressOf()));
    }
    void TearDown() override
    {
        // Both graphs have to be released before COM is shut down for the thread.
        graph.Reset();
        other.Reset();
        CoUninitialize();
    }

    ComPtr<IGraphBuilder> graph;
    ComPtr<IGraphBuilder> other;
};

TEST_F(GraphLookupTest, SourceFilterIsTheFirstWithOutputsOnly)
{
    ComPtr<IBaseFilter> found;
    CLSID clsid = CLSID_Nothing;
    EXPECT_EQ(S_FALSE, FindSourceFilter(graph, &found, &clsid));
    EXPECT_EQ(GUID_NULL, clsid);
    // On the same empty graph FindSourceFilter answers S_FALSE, but GetSplitterClassID answers
    // E_POINTER. Callers cannot treat the two alike.
    EXPECT_EQ(E_POINTER, GetSplitterClassID(graph, &clsid));
    EXPECT_EQ(E_INVALIDARG, FindSourceFilter(graph, nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG, GetSplitterClassID(graph, nullptr));

    // The arguments are the types offered by each output pin and then the number of input pins.
    // The transform has both directions and the sink only an input, so both must be passed over in
    // favour of the source, which has outputs and no input.
    const ComPtr<IBaseFilter> transform = OfferingFilter::Create({{WaveType(1, MEDIASUBTYPE_PCM)}}, 1);
    const ComPtr<IBaseFilter> sink = OfferingFilter::Create({}, 1);
    const ComPtr<IBaseFilter> source = OfferingFilter::Create({{WaveType(1, MEDIASUBTYPE_PCM)}}, 0, CLSID_Nothing);
    ASSERT_EQ(S_OK, graph->AddFilter(transform, u"Transform"));
    ASSERT_EQ(S_OK, graph->AddFilter(sink, u"Sink"));
    ASSERT_EQ(S_OK, graph->AddFilter(source, u"Source"));
    ASSERT_EQ(S_OK, FindSourceFilter(graph, &found, &clsid));
    EXPECT_EQ(source.Get(), found.Get());
    EXPECT_EQ(CLSID_Nothing, clsid);
    // Either output may be left out. Only a call that asks for neither, as above, is refused with
    // E_INVALIDARG.
    ASSERT_EQ(S_OK, FindSourceFilter(graph, nullptr, &clsid));
    // A source without a pull pin parses its stream itself.
    clsid = GUID_NULL;
    EXPECT_EQ(S_OK, GetSplitterClassID(graph, &clsid));
    EXPECT_EQ(CLSID_Nothing, clsid);
}

TEST_F(GraphLookupTest, ReaderWithoutSplitter)
{
    char path[] = "/tmp/ravlo-reader-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The bytes are written and the descriptor is closed before Load, so the reader finds a
    // complete, if tiny, file.
    ASSERT_EQ(4, write(fd, "RIFF", 4));
    close(fd);
    ComPtr<IBaseFilter> reader;
    ASSERT_EQ(S_OK, CreateFilterByCLSID(&reader, CLSID_AsyncReader));
    ComPtr<IFileSourceFilter> load;
    ASSERT_EQ(S_OK, reader.As(IID_IFileSourceFilter, &load));
    const std::string text = path;
    // Widening byte by byte is enough here because the temporary path is plain ASCII.
    ASSERT_EQ(S_OK, load->Load(std::u16string(text.begin(), text.end()).c_str(), nullptr));
    ASSERT_EQ(S_OK, graph->AddFilter(reader, u"File Source"));
    CLSID clsid = CLSID_Nothing;
    // The reader is a source, but its output is not connected to a splitter. The answer is
    // S_FALSE, and not the class of the reader itself as for the self-parsing source above.
    EXPECT_EQ(S_FALSE, GetSplitterClassID(graph, &clsid));
    std::remove(path);
}

TEST_F(GraphLookupTest, GraphRelation)
{
    const ComPtr<IBaseFilter> filter = OfferingFilter::Create({});
    EXPECT_EQ(S_FALSE, GetFilterGraphRelation(filter, graph));
    ASSERT_EQ(S_OK, other->AddFilter(filter, u"Elsewhere"));
    // The value 2 means that the filter belongs to another graph. It is a success code like S_OK
    // and S_FALSE, so SUCCEEDED cannot tell the three answers apart and callers have to compare
    // the exact value.
    EXPECT_EQ(2, GetFilterGraphRelation(filter, graph));
    EXPECT_EQ(S_OK, GetFilterGraphRelation(filter, other));
    // The graph's other interfaces are the same object.
    ComPtr<IFilterGraph2> other2;
    ASSERT_EQ(S_OK, other.As(IID_IFilterGraph2, &other2));
    EXPECT_EQ(S_OK, GetFilterGraphRelation(filter, other2));
    EXPECT_EQ(E_POINTER, GetFilterGraphRelation(nullptr, graph));
}

TEST_F(GraphLookupTest, CatalogueFiltersJoinTheGraphOrNothing)
{
    ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(S_OK, AddCatalogueFilter(graph, CLSID_TestRenderer, u"TRND", &renderer));
    ComPtr<IBaseFilter> byName;
    // Finding the filter by name proves that it joined the graph under the given name and was not
    // merely created.
    ASSERT_EQ(S_OK, graph->FindFilterByName(u"TRND", &byName));
    EXPECT_EQ(renderer.Get(), byName.Get());
    ComPtr<IBaseFilter> missing;
    // A class that cannot be created must leave the output pointer null, so that a caller cannot
    // go on with a filter that is not in the graph.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, AddCatalogueFilter(graph, CLSID_Nothing, u"Missing", &missing));
    EXPECT_EQ(nullptr, missing.Get());
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CreateFilterByCLSID(&missing, CLSID_Nothing));
    EXPECT_EQ(E_POINTER, AddCatalogueFilter(nullptr, CLSID_TestRenderer, u"TRND", &missing));
}

TEST_F(GraphLookupTest, DmoWrapperIsInitialised)
{
    ComPtr<IBaseFilter> wrapper;
    ASSERT_EQ(S_OK, CreateDMOWrapperFilter(CLSID_WmvDecoderDmo, DMOCATEGORY_VIDEO_DECODER, &wrapper));
    EXPECT_NE(nullptr, wrapper.Get());
    ComPtr<IBaseFilter> bogus;
    // Creating the wrapper and initialising it with the DMO class are separate steps. If the class
    // is unusable, the caller must get a failure and a null pointer, not a wrapper without its
    // decoder; which failure code it is stays open.
    EXPECT_TRUE(FAILED(CreateDMOWrapperFilter(CLSID_Nothing, DMOCATEGORY_VIDEO_DECODER, &bogus)));
    EXPECT_EQ(nullptr, bogus.Get());
}

} // namespace
