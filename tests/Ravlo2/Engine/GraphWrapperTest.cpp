/*
 * Checks a wrapper around a DirectShow filter graph from construction through adding filters by
 * CLSID, emptying the graph and replacing it. A test builds its own wrapper, puts filters in
 * through AddFilterByCLSID and then reads names, classes and counts back from the graph itself, so
 * a wrong answer by the wrapper cannot hide. Failures are provoked by changing which COM classes
 * can be created: scoped objects register a program-made filter or take a platform class away.
 * Those scopes matter, because the class must be present or hidden at the moment the wrapper asks
 * for it.
 */
#include "EngineTestSupport.h"

#include "Ravlo2/Engine/CRavloGraph.h"

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Win32/FloatControl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace enginetest;

inline constexpr CLSID CLSID_ProgramFilter = {
    0x5E1A9C40, 0x2B7D, 0x4F13, {0x8A, 0x61, 0x0C, 0x3E, 0x94, 0x27, 0xB1, 0x20}};
// Differs from the CLSID above in its last byte only, 0x21 against 0x20. No test registers it, so
// creating it must end in REGDB_E_CLASSNOTREG.
inline constexpr CLSID CLSID_Unregistered = {
    0x5E1A9C40, 0x2B7D, 0x4F13, {0x8A, 0x61, 0x0C, 0x3E, 0x94, 0x27, 0xB1, 0x21}};

// A failing query gives "(no info)", which equals none of the expected names, so the comparison in
// the calling test fails visibly.
std::u16string NameInGraph(IBaseFilter* filter)
{
    FILTER_INFO info = {};
    if (FAILED(filter->QueryFilterInfo(&info)))
        return u"(no info)";
    // QueryFilterInfo adds a reference to the graph it reports; without this Release the graph
    // would outlive its wrapper. The pointer is null for a filter that is in no graph.
    if (info.pGraph)
        info.pGraph->Release();
    return info.achName;
}

// Builds the expected fallback name: "F-" and sixteen zero-padded upper-case hex digits, 18
// characters in all. Address 0x1A2B becomes F-0000000000001A2B.
std::u16string AddressName(const void* address)
{
    char text[32] = {};
    std::snprintf(text, sizeof(text), "F-%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    // The text is plain ASCII, so widening it char by char gives correct UTF-16.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

TEST(GraphWrapperTest, ConstructionCreatesTheGraphWithEveryInterface)
{
    // Starting from a failure code means S_OK can only have been written by the constructor.
    HRESULT hr = E_FAIL;
    CRavloGraph graph(&hr);
    ASSERT_EQ(hr, S_OK);
    EXPECT_NE(graph.GetGraphBuilder(), nullptr);
    EXPECT_NE(graph.GetFilterGraph2(), nullptr);
    EXPECT_NE(graph.GetMediaControl(), nullptr);
    EXPECT_NE(graph.GetMediaEvent(), nullptr);
    EXPECT_NE(graph.GetMediaSeeking(), nullptr);
    EXPECT_NE(graph.GetLog(), nullptr);
    // All interfaces are of the one graph.
    ComPtr<IUnknown> builderIdentity;
    // COM promises a stable pointer for IUnknown alone; two other interfaces of one object may
    // differ in address, so identity is compared through this one.
    ComPtr<IUnknown> seekingIdentity;
    graph.GetGraphBuilder()->QueryInterface(IID_IUnknown, builderIdentity.ReleaseAndGetVoidAddressOf());
    graph.GetMediaSeeking()->QueryInterface(IID_IUnknown, seekingIdentity.ReleaseAndGetVoidAddressOf());
    EXPECT_EQ(builderIdentity.Get(), seekingIdentity.Get());
    // Every floating-point exception is masked on the constructing thread.
    EXPECT_EQ(_controlfp(0, 0) & _MCW_EM, _MCW_EM);
}

TEST(GraphWrapperTest, AddFilterByClsidNamesTheFilterByTheFirstNameThatExists)
{
    HRESULT hr = E_FAIL;
    CRavloGraph graph(&hr);
    ASSERT_EQ(hr, S_OK);

    ComPtr<IBaseFilter> given;
    ASSERT_EQ(graph.AddFilterByCLSID(CLSID_VxTestRenderer, &given, u"TRND00000007"), S_OK);
    EXPECT_EQ(NameInGraph(given.Get()), u"TRND00000007");

    ComPtr<IBaseFilter> catalogued;
    // With a null name the wrapper falls back to the name the class is catalogued under.
    ASSERT_EQ(graph.AddFilterByCLSID(CLSID_VxTestRenderer, &catalogued, nullptr), S_OK);
    EXPECT_EQ(NameInGraph(catalogued.Get()), u"VX Test Renderer");
    EXPECT_EQ(ClassOf(catalogued.Get()), CLSID_VxTestRenderer);
    EXPECT_EQ(FiltersOf(graph.GetFilterGraph2()).size(), 2u);
}

TEST(GraphWrapperTest, UncataloguedFilterTakesItsOwnNameElseItsAddress)
{
    HRESULT hr = E_FAIL;
    CRavloGraph graph(&hr);
    ASSERT_EQ(hr, S_OK);
    {
        // The inner block ends this registration before the same CLSID is registered again below
        // with another kind of filter.
        BuiltinFilterClass registered(CLSID_ProgramFilter, ProgramFilterKind::Named);
        ComPtr<IBaseFilter> named;
        ASSERT_EQ(graph.AddFilterByCLSID(CLSID_ProgramFilter, &named, nullptr), S_OK);
        EXPECT_EQ(NameInGraph(named.Get()), u"Own name");
    }
    BuiltinFilterClass registered(CLSID_ProgramFilter, ProgramFilterKind::Plain);
    ComPtr<IBaseFilter> unnamed;
    ASSERT_EQ(graph.AddFilterByCLSID(CLSID_ProgramFilter, &unnamed, nullptr), S_OK);
    EXPECT_EQ(NameInGraph(unnamed.Get()), AddressName(unnamed.Get()));
    EXPECT_EQ(AddressName(unnamed.Get()).size(), 18u);
}

TEST(GraphWrapperTest, WithoutOutPointerTheGraphKeepsTheFilter)
{
    HRESULT hr = E_FAIL;
    CRavloGraph graph(&hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(graph.AddFilterByCLSID(CLSID_VxTestRenderer, nullptr, u"Kept by the graph"), S_OK);
    ComPtr<IBaseFilter> found;
    // Finding the filter by name shows that the graph's own reference keeps it alive, since the
    // caller received none.
    ASSERT_EQ(graph.GetFilterGraph2()->FindFilterByName(u"Kept by the graph", &found), S_OK);
    EXPECT_EQ(ClassOf(found.Get()), CLSID_VxTestRenderer);
}

TEST(GraphWrapperTest, FilterThatCannotBeCreatedNamedOrAddedLeavesTheGraphAsItWas)
{
    HRESULT hr = E_FAIL;
    CRavloGraph graph(&hr);
    ASSERT_EQ(hr, S_OK);
    // A non-null value that must not be used as a filter; it shows that a failed call overwrites
    // the out pointer with null.
    IBaseFilter* out = reinterpret_cast<IBaseFilter*>(&graph);

    EXPECT_EQ(graph.AddFilterByCLSID(CLSID_Unregistered, &out, nullptr), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
    {
        // Here creation succeeds and asking the filter for its name fails, so the error must come
        // back before the filter reaches the graph.
        BuiltinFilterClass registered(CLSID_ProgramFilter, ProgramFilterKind::InfoFails);
        EXPECT_EQ(graph.AddFilterByCLSID(CLSID_ProgramFilter, &out, nullptr), E_UNEXPECTED);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_TRUE(FiltersOf(graph.GetFilterGraph2()).empty());

    // Both additions get the same object, which makes the second one a duplicate for the graph.
    BuiltinFilterClass registered(CLSID_ProgramFilter, ProgramFilterKind::SameInstance);
    ASSERT_EQ(graph.AddFilterByCLSID(CLSID_ProgramFilter, nullptr, u"Once"), S_OK);
    // The graph refuses the same filter twice; the reference made for it is dropped.
    const ULONG before = registered.Instance()->AddRef();
    EXPECT_EQ(graph.AddFilterByCLSID(CLSID_ProgramFilter, &out, u"Twice"), E_INVALIDARG);
    EXPECT_EQ(out, nullptr);
    // The count must be back where it was before the refused call. If AddRef gave 3, this Release
    // must give 2; a 3 would mean the refused call kept a reference.
    EXPECT_EQ(registered.Instance()->Release(), before - 1);
    EXPECT_EQ(FiltersOf(graph.GetFilterGraph2()).size(), 1u);
}

TEST(GraphWrapperTest, RemoveAllFiltersStopsTheGraphAndEmptiesIt)
{
    HRESULT hr = E_FAIL;
    CRavloGraph graph(&hr);
    ASSERT_EQ(hr, S_OK);
    for (int index = 0; index < 5; ++index) {
        // Gives TRND00000000 to TRND00000004. One character is appended, so the scheme holds for
        // up to ten filters.
        const std::u16string name = u"TRND0000000" + std::u16string(1, static_cast<char16_t>(u'0' + index));
        ASSERT_EQ(graph.AddFilterByCLSID(CLSID_VxTestRenderer, nullptr, name.c_str()), S_OK);
    }
    ASSERT_EQ(FiltersOf(graph.GetFilterGraph2()).size(), 5u);
    // Run may answer S_FALSE while filters are still changing state, so success is tested rather
    // than S_OK.
    ASSERT_TRUE(SUCCEEDED(graph.GetMediaControl()->Run()));

    EXPECT_EQ(graph.RemoveAllFilters(), S_OK);
    EXPECT_TRUE(FiltersOf(graph.GetFilterGraph2()).empty());
    OAFilterState state = State_Running;
    // A timeout of 0 does not wait, so S_OK shows that the stop was complete when RemoveAllFilters
    // returned.
    EXPECT_EQ(graph.GetMediaControl()->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Stopped);
}

TEST(GraphWrapperTest, RecreateGraphGivesAnEmptyNewGraphThatTakesFiltersAgain)
{
    HRESULT hr = E_FAIL;
    CRavloGraph graph(&hr);
    ASSERT_EQ(hr, S_OK);
    // Holding the old graph keeps its address from being reused, which makes the pointer
    // comparison below meaningful.
    ComPtr<IGraphBuilder> old = graph.GetGraphBuilder();
    ASSERT_EQ(graph.AddFilterByCLSID(CLSID_VxTestRenderer, nullptr, u"Before"), S_OK);

    ASSERT_EQ(graph.RemoveAllFilters(), S_OK);
    ASSERT_EQ(graph.RecreateGraph(), S_OK);
    ASSERT_NE(graph.GetGraphBuilder(), nullptr);
    EXPECT_NE(graph.GetGraphBuilder(), old.Get());
    EXPECT_TRUE(FiltersOf(graph.GetFilterGraph2()).empty());
    EXPECT_NE(graph.GetMediaSeeking(), nullptr);

    ASSERT_EQ(graph.AddFilterByCLSID(CLSID_VxTestRenderer, nullptr, u"After"), S_OK);
    EXPECT_EQ(FiltersOf(graph.GetFilterGraph2()).size(), 1u);
    EXPECT_TRUE(FiltersOf(old.Get()).empty());
}

// A wrapper whose graph cannot be made again.
class UnbuildableGraph : public CRavloGraph {
public:
    explicit UnbuildableGraph(HRESULT* phr) : CRavloGraph(phr) {}
    // A virtual call made while the base constructor runs reaches the base version, so
    // construction still succeeds and the override takes effect from RecreateGraph on.
    HRESULT CreateGraph() override { return E_ABORT; }
};

TEST(GraphWrapperTest, FailedRecreationLeavesNoInterfacesAndEveryOperationAnswersEPointer)
{
    HRESULT hr = E_FAIL;
    UnbuildableGraph graph(&hr);
    ASSERT_EQ(hr, S_OK);
    // The E_ABORT from CreateGraph is not passed on; RecreateGraph answers with its own E_FAIL.
    EXPECT_EQ(graph.RecreateGraph(), E_FAIL);
    EXPECT_EQ(graph.GetGraphBuilder(), nullptr);
    EXPECT_EQ(graph.GetFilterGraph2(), nullptr);
    EXPECT_EQ(graph.GetMediaControl(), nullptr);
    EXPECT_EQ(graph.GetMediaSeeking(), nullptr);
    EXPECT_EQ(graph.RemoveAllFilters(), E_POINTER);
    IBaseFilter* out = reinterpret_cast<IBaseFilter*>(&graph);
    EXPECT_EQ(graph.AddFilterByCLSID(CLSID_VxTestRenderer, &out, nullptr), E_POINTER);
    EXPECT_EQ(out, nullptr);
}

// Makes a platform class unavailable while it lives, then serves it again
// through the factory it saved.
template <int Slot> class HiddenClass {
public:
    explicit HiddenClass(REFCLSID clsid) : m_clsid(clsid)
    {
        // Once restored, the class is served by Create: keep the platform's factory.
        if (!s_factory)
            CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             s_factory.ReleaseAndGetVoidAddressOf());
        // Has to follow the saving of the factory: once the class is revoked, it can no longer be
        // asked for.
        CoRevokeBuiltinClass(clsid);
    }
    // Puts Create in the class's place, so later requests go through the saved factory.
    ~HiddenClass() { CoRegisterBuiltinClass(m_clsid, &Create); }
    bool Saved() const { return s_factory.Get() != nullptr; }

private:
    static HRESULT Create(IUnknown* outer, REFIID riid, void** ppv)
    {
        return s_factory->CreateInstance(outer, riid, ppv);
    }

    CLSID m_clsid;
    // One factory per Slot, because Create is not told which class is wanted; two classes sharing
    // a Slot would get each other's objects. Being static, it outlives the HiddenClass object, as
    // Create needs it afterwards.
    static inline ComPtr<IClassFactory> s_factory;
};

TEST(GraphWrapperTest, ConstructionFailsWithTheResultOfMakingTheGraph)
{
    {
        HiddenClass<0> hidden(CLSID_FilterGraph);
        ASSERT_TRUE(hidden.Saved());
        HRESULT hr = S_OK;
        CRavloGraph graph(&hr);
        EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
        EXPECT_EQ(graph.GetGraphBuilder(), nullptr);
        EXPECT_EQ(graph.RemoveAllFilters(), E_POINTER);
    }
    {
        HiddenClass<1> hidden(CLSID_CaptureGraphBuilder2);
        ASSERT_TRUE(hidden.Saved());
        HRESULT hr = S_OK;
        CRavloGraph graph(&hr);
        EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
        // The graph made before the failure is not kept.
        EXPECT_EQ(graph.GetGraphBuilder(), nullptr);
        EXPECT_EQ(graph.GetFilterGraph2(), nullptr);
    }
    // Both classes are served again once their blocks end, so this success ties the failures above
    // to the hiding.
    HRESULT hr = E_FAIL;
    CRavloGraph graph(&hr);
    EXPECT_EQ(hr, S_OK);
}

}  // namespace
