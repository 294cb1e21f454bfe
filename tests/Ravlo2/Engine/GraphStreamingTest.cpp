/*
 * Runs real graphs on a short generated WAVE file, with the test renderer at the end of the chain.
 * One test plays the file twice through the same CRavloGraph, emptying and recreating the graph
 * between the jobs; the other checks which filters a trial render leaves behind. Both need the
 * ffmpeg tool and a writable /tmp, and stop at Made() when the file couldn't be made.
 */
#include "EngineTestSupport.h"

#include "Ravlo2/Engine/CRavloGraph.h"
#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/Sources/CRavloFilterList.h"

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using enginetest::FiltersOf;

// A one-second tone in a WAVE file, made by the ffmpeg tool.
class ToneFile {
public:
    ToneFile()
    {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a pointer to a literal.
        char folder[] = "/tmp/ravlo-graph-XXXXXX";
        if (!mkdtemp(folder))
            return;
        m_folder = folder;
        m_path = m_folder + "/tone.wav";
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=8000:duration=1 -c:a pcm_s16le '" + m_path +
            "'";
        // An empty path is the mark of failure that Made() reads.
        if (std::system(command.c_str()) != 0)
            m_path.clear();
    }
    ~ToneFile()
    {
        // The file goes before the folder, because rmdir removes only an empty one.
        if (!m_path.empty())
            std::remove(m_path.c_str());
        if (!m_folder.empty())
            rmdir(m_folder.c_str());
    }
    bool Made() const { return !m_path.empty(); }
    // Widens each char by itself, which is right for ASCII; the path is made of ASCII only.
    std::u16string WidePath() const { return std::u16string(m_path.begin(), m_path.end()); }

private:
    std::string m_folder;
    std::string m_path;
};

TEST(GraphWrapperTest, ConnectedGraphIsRunEmptiedAndRebuiltForTheNextJob)
{
    ToneFile tone;
    ASSERT_TRUE(tone.Made());
    HRESULT hr = E_FAIL;
    CRavloGraph graph(&hr);
    ASSERT_EQ(hr, S_OK);
    for (int job = 0; job < 2; ++job) {
        // Added before RenderFile, so that the graph can connect the stream to a renderer it
        // already has.
        ASSERT_EQ(graph.AddFilterByCLSID(CLSID_VxTestRenderer, nullptr, u"TRND00000000"), S_OK);
        ASSERT_TRUE(SUCCEEDED(graph.GetGraphBuilder()->RenderFile(tone.WidePath().c_str(), nullptr)));
        // Source, parser and the renderer that was there already.
        EXPECT_GE(FiltersOf(graph.GetFilterGraph2()).size(), 3u);
        ComPtr<IMediaFilter> clockless;
        ASSERT_EQ(graph.GetGraphBuilder()->QueryInterface(IID_IMediaFilter, clockless.ReleaseAndGetVoidAddressOf()),
                  S_OK);
        // With no clock the samples aren't held back until their presentation times, so the run
        // needn't last as long as the tone.
        clockless->SetSyncSource(nullptr);
        ASSERT_TRUE(SUCCEEDED(graph.GetMediaControl()->Run()));
        LONG event = 0;
        // Waits at most 10 seconds; a graph that never completes fails here and doesn't hang the
        // test.
        EXPECT_EQ(graph.GetMediaEvent()->WaitForCompletion(10000, &event), S_OK);
        EXPECT_EQ(event, EC_COMPLETE);

        ASSERT_EQ(graph.RemoveAllFilters(), S_OK);
        EXPECT_TRUE(FiltersOf(graph.GetFilterGraph2()).empty());
        ASSERT_EQ(graph.RecreateGraph(), S_OK);
    }
}

TEST(GraphWrapperTest, TrialRenderKeepsOnlyTheConnectedRendererAndFindsTheSource)
{
    ToneFile tone;
    ASSERT_TRUE(tone.Made());
    HRESULT hr = E_FAIL;
    CRavloGraph graph(&hr);
    ASSERT_EQ(hr, S_OK);
    CRavloFilterList renderers;
    ComPtr<IBaseFilter> source;
    CLSID sourceClsid = GUID_NULL;
    CLSID splitterClsid = GUID_NULL;
    ASSERT_EQ(TrialRenderFile(graph, CLSID_VxTestRenderer, 12, tone.WidePath().c_str(), &renderers, &source,
                              &sourceClsid, &splitterClsid),
              S_OK);
    // The tone has one stream: one renderer of the twelve stays.
    EXPECT_EQ(renderers.GetCount(), 1);
    EXPECT_EQ(renderers.IsInputConnected(0), S_OK);
    std::vector<std::u16string> rendererNames;
    for (const ComPtr<IBaseFilter>& filter : FiltersOf(graph.GetFilterGraph2())) {
        FILTER_INFO info = {};
        ASSERT_EQ(filter->QueryFilterInfo(&info), S_OK);
        // QueryFilterInfo hands out pGraph with a reference that the caller must release, or the
        // graph would never be freed.
        if (info.pGraph)
            info.pGraph->Release();
        const std::u16string name(info.achName);
        if (name.compare(0, 4, u"TRND") == 0)
            rendererNames.push_back(name);
    }
    ASSERT_EQ(rendererNames.size(), 1u);
    ASSERT_EQ(rendererNames[0].size(), 12u);
    EXPECT_EQ(rendererNames[0].find_first_not_of(u"0123456789", 4), std::u16string::npos);
    // Names have a fixed width of "TRND" plus eight digits, so text order is number order: with
    // twelve renderers the survivor lies between 00000000 and 00000011.
    EXPECT_LT(rendererNames[0], u"TRND00000012");
    ASSERT_TRUE(source);
    EXPECT_NE(sourceClsid, GUID_NULL);
    // A file source reads the bytes; the WAVE parser behind it is the splitter.
    EXPECT_NE(splitterClsid, GUID_NULL);
    EXPECT_NE(splitterClsid, sourceClsid);
    renderers.RemoveAllFromGraph(graph.GetFilterGraph2());
    EXPECT_EQ(graph.RemoveAllFilters(), S_OK);
}

}  // namespace
