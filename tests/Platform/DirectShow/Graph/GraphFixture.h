/*
 * Gives each test a new filter graph with its control, event and seeking interfaces, and gives
 * each suite a shared mapper with two test filters registered. The mapper is one instance for the
 * whole process, so what a suite registers it must also unregister. Tests add filters to the
 * graph, reach their pins through In and Out, and read the result back through Filters, NameOf and
 * Connected.
 */
#pragma once
// A fresh graph per test, with the converter and the dead-end filter in the
// mapper and a few helpers to reach pins and count filters.

#include "GraphTestFilters.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"

#include <gtest/gtest.h>

namespace graphtest {

class GraphFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FilterMapper& mapper = FilterMapper::Instance();
        mapper.RegisterFilter({CLSID_Converter, u"Test Converter", MERIT_NORMAL,
                               {{MEDIATYPE_Frames, SUBTYPE_Packed}}, &TestTransform::CreateConverter, {}});
        // Takes SUBTYPE_Orphan but gives what no one takes: a trial insertion that must be taken back.
        mapper.RegisterFilter({CLSID_DeadEnd, u"Test Dead End", MERIT_PREFERRED,
                               {{MEDIATYPE_Frames, SUBTYPE_Orphan}}, &TestTransform::CreateDeadEnd, {}});
    }
    static void TearDownTestSuite()
    {
        FilterMapper::Instance().UnregisterFilter(CLSID_Converter);
        FilterMapper::Instance().UnregisterFilter(CLSID_DeadEnd);
    }

    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         graph.ReleaseAndGetVoidAddressOf()));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaControl, &control));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaEventEx, &events));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaSeeking, &seeking));
    }
    void TearDown() override
    {
        // SetUp can stop at a failed assertion before control is set. Otherwise the graph is
        // stopped first, so that no samples flow while it is taken apart.
        if (control)
            control->Stop();
        // Every interface has to be released before CoUninitialize.
        seeking.Reset();
        events.Reset();
        control.Reset();
        graph.Reset();
        CoUninitialize();
    }

    // The returned pointer holds no reference: it lives as long as the filter keeps its pin. An
    // index past the end gives null.
    static IPin* Pin(IBaseFilter* filter, PIN_DIRECTION direction, size_t index = 0)
    {
        const std::vector<ComPtr<IPin>> pins = FilterPins(filter, direction);
        return index < pins.size() ? pins[index].Get() : nullptr;
    }
    static IPin* In(IBaseFilter* filter, size_t index = 0) { return Pin(filter, PINDIR_INPUT, index); }
    static IPin* Out(IBaseFilter* filter, size_t index = 0) { return Pin(filter, PINDIR_OUTPUT, index); }
    static bool Connected(IPin* pin) { return ConnectedPeer(pin).Get() != nullptr; }

    // The result is a snapshot with its own references, so callers can remove filters while
    // looping over it.
    std::vector<ComPtr<IBaseFilter>> Filters()
    {
        std::vector<ComPtr<IBaseFilter>> all;
        ComPtr<IEnumFilters> list;
        EXPECT_EQ(S_OK, graph->EnumFilters(&list));
        ComPtr<IBaseFilter> filter;
        ULONG fetched = 0;
        while (list->Next(1, &filter, &fetched) == S_OK)
            all.push_back(filter);
        return all;
    }
    static CLSID ClassOf(IBaseFilter* filter)
    {
        CLSID clsid = CLSID_NULL;
        filter->GetClassID(&clsid);
        return clsid;
    }
    static std::u16string NameOf(IBaseFilter* filter)
    {
        FILTER_INFO info = {};
        filter->QueryFilterInfo(&info);
        // QueryFilterInfo adds a reference to the graph; it is given back here.
        if (info.pGraph)
            info.pGraph->Release();
        return info.achName;
    }

    ComPtr<IGraphBuilder> graph;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEventEx> events;
    ComPtr<IMediaSeeking> seeking;
};

} // namespace graphtest
