// Filter creation and lookup, and pin lookup by direction and media type.

#include "Ravlo2/Engine/GraphUtilities.h"

#include <cstdio>

#include "Platform/Com/ComApi.h"
#include "Ravlo2/Engine/CRavloBaseManager.h"
#include "Ravlo2/Engine/CRavloFiltersManager.h"
#include "Ravlo2/Engine/GraphUtilitiesDetail.h"
#include "Ravlo2/Engine/Sources/CRavloFilterList.h"

using GraphUtilitiesDetail::MediaTypePtr;
using GraphUtilitiesDetail::NextMediaType;
using GraphUtilitiesDetail::SameObject;

namespace {

// Walks the filter's pins with their directions until visit(pin, direction)
// answers true: S_OK when it did, S_FALSE after the last pin, or the error of
// the enumeration or of a direction query.
template <class Visit>
HRESULT WalkPins(IBaseFilter* filter, Visit visit)
{
    ComPtr<IEnumPins> pins;
    HRESULT hr = filter->EnumPins(&pins);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> pin;
    ULONG fetched = 0;
    // The visitor gets the smart pointer itself and not a raw pin, which lets FindPin detach the
    // reference it wants to keep.
    while (pins->Next(1, &pin, &fetched) == S_OK && pin) {
        PIN_DIRECTION direction = PINDIR_INPUT;
        hr = pin->QueryDirection(&direction);
        if (FAILED(hr))
            return hr;
        if (visit(pin, direction))
            return S_OK;
    }
    return S_FALSE;
}

// The index-th pin (from 0) for which matches(pin, direction) holds: S_OK,
// E_FAIL when there are fewer, or the error of the walk.
template <class Match>
HRESULT FindPin(IBaseFilter* filter, ULONG index, Match matches, IPin** pin)
{
    *pin = nullptr;
    ULONG seen = 0;
    const HRESULT hr = WalkPins(filter, [&](ComPtr<IPin>& candidate, PIN_DIRECTION direction) {
        // The counter advances only for pins that match, because the left test short-circuits.
        // With index 1, an output match and the pins in, out, out, the input is not counted, the
        // first output raises seen from 0 to 1 and the second is taken.
        if (!matches(candidate.Get(), direction) || seen++ != index)
            return false;
        *pin = candidate.Detach();
        return true;
    });
    if (FAILED(hr))
        return hr;
    // WalkPins reports running out of pins as S_FALSE, which would pass a SUCCEEDED test with a
    // null pin; here it becomes an error.
    return hr == S_OK ? S_OK : E_FAIL;
}

} // namespace

HRESULT CreateFilterByCLSID(IBaseFilter** filter, REFCLSID clsid)
{
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    // Goes straight to COM registration, without the catalogue that AddCatalogueFilter uses. The
    // caller owns the returned reference.
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(filter));
}

HRESULT AddCatalogueFilter(IFilterGraph* graph, REFCLSID clsid, LPCWSTR name, IBaseFilter** filter)
{
    if (!graph || !filter)
        return E_POINTER;
    *filter = nullptr;
    CRavloFiltersManager catalogue;
    ComPtr<IBaseFilter> created;
    HRESULT hr = catalogue.CreateFilter(&created, clsid);
    if (FAILED(hr))
        return hr;
    // On failure the smart pointer releases the new filter and the output stays null, so the
    // caller never gets a filter that is not in the graph.
    hr = graph->AddFilter(created, name);
    if (FAILED(hr))
        return hr;
    *filter = created.Detach();
    return S_OK;
}

// Takes the first filter in enumeration order that has outputs but no inputs. Either output may be
// null, but not both. S_FALSE means that no such filter exists, so a caller testing only for
// failure must also check the pointer.
HRESULT FindSourceFilter(IFilterGraph* graph, IBaseFilter** filter, CLSID* clsid)
{
    if (!graph)
        return E_POINTER;
    if (!filter && !clsid)
        return E_INVALIDARG;
    if (filter)
        *filter = nullptr;
    if (clsid)
        *clsid = GUID_NULL;
    ComPtr<IEnumFilters> filters;
    HRESULT hr = graph->EnumFilters(&filters);
    if (FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> candidate;
    ULONG fetched = 0;
    while (filters->Next(1, &candidate, &fetched) == S_OK && candidate) {
        ULONG inputs = 0;
        ULONG outputs = 0;
        hr = CountPins(candidate, &inputs, &outputs);
        if (FAILED(hr))
            return hr;
        // A renderer with 1 input and 0 outputs and a splitter with 1 and 2 are both skipped; a
        // file source with 0 and 1 is accepted.
        if (inputs != 0 || outputs == 0)
            continue;
        FILTER_INFO info = {};
        hr = candidate->QueryFilterInfo(&info);
        if (FAILED(hr))
            return hr;
        // QueryFilterInfo adds a reference to the graph it reports, which would keep the graph
        // alive if it were not released.
        if (info.pGraph)
            info.pGraph->Release();
        if (clsid)
            candidate->GetClassID(clsid);
        if (filter)
            *filter = candidate.Detach();
        return S_OK;
    }
    return S_FALSE;
}

// Decides by the source's first output pin. A pin with IAsyncReader delivers raw bytes on request,
// so the splitter is the filter connected to it; without that interface the source does its own
// splitting and its class is the answer.
HRESULT GetSplitterClassID(IFilterGraph* graph, CLSID* clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    if (!graph)
        return E_POINTER;
    ComPtr<IBaseFilter> source;
    CLSID sourceClass = GUID_NULL;
    HRESULT hr = FindSourceFilter(graph, &source, &sourceClass);
    if (FAILED(hr))
        return hr;
    ULONG inputs = 0;
    ULONG outputs = 0;
    // A graph without a source gets this far, because FindSourceFilter answers S_FALSE; the null
    // filter then makes CountPins return E_POINTER.
    hr = CountPins(source, &inputs, &outputs);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> output;
    hr = GetOutputPin(source, 0, &output);
    if (FAILED(hr))
        return hr;
    ComPtr<IAsyncReader> reader;
    if (FAILED(output.As(IID_IAsyncReader, &reader))) {
        *clsid = sourceClass;
        return S_OK;
    }
    ComPtr<IPin> peer;
    if (FAILED(output->ConnectedTo(&peer)) || !peer)
        return S_FALSE;
    PIN_INFO info = {};
    hr = peer->QueryPinInfo(&info);
    if (FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> splitter;
    // Takes over the reference that QueryPinInfo added.
    splitter.Attach(info.pFilter);
    if (!splitter)
        return E_FAIL;
    return splitter->GetClassID(clsid);
}

HRESULT CreateDMOWrapperFilter(REFCLSID dmo, REFCLSID category, IBaseFilter** filter)
{
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    ComPtr<IBaseFilter> wrapper;
    HRESULT hr = CoCreateInstance(CLSID_DMOWrapperFilter, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                  IID_IBaseFilter, wrapper.ReleaseAndGetVoidAddressOf());
    if (FAILED(hr))
        return hr;
    ComPtr<IDMOWrapperFilter> init;
    hr = wrapper.As(IID_IDMOWrapperFilter, &init);
    if (FAILED(hr))
        return hr;
    // The wrapper is an empty shell until Init names the DMO and its category, so it is handed out
    // only after this succeeds.
    hr = init->Init(dmo, category);
    if (FAILED(hr))
        return hr;
    *filter = wrapper.Detach();
    return S_OK;
}

HRESULT GetFilterGraphRelation(IBaseFilter* filter, IFilterGraph* graph)
{
    if (!filter || !graph)
        return E_POINTER;
    FILTER_INFO info = {};
    const HRESULT hr = filter->QueryFilterInfo(&info);
    if (FAILED(hr))
        return hr;
    if (!info.pGraph)
        return S_FALSE;
    // The graph is compared by identity before the reference from QueryFilterInfo is given back.
    const bool same = SameObject(info.pGraph, graph);
    info.pGraph->Release();
    // The value 2 is also a success code, so callers have to compare the result itself; SUCCEEDED
    // cannot tell the three answers apart.
    return same ? S_OK : 2;
}

HRESULT CountPins(IBaseFilter* filter, ULONG* inputs, ULONG* outputs)
{
    if (!filter || !inputs || !outputs)
        return E_POINTER;
    *inputs = 0;
    *outputs = 0;
    // The visitor never stops the walk, so a complete count ends with S_FALSE, which is turned
    // into S_OK below. After an error the counts cover only the pins seen so far.
    const HRESULT hr = WalkPins(filter, [&](ComPtr<IPin>&, PIN_DIRECTION direction) {
        ++(direction == PINDIR_INPUT ? *inputs : *outputs);
        return false;
    });
    return FAILED(hr) ? hr : S_OK;
}

HRESULT GetPinByDirection(IBaseFilter* filter, PIN_DIRECTION direction, ULONG index, IPin** pin)
{
    if (!filter || !pin)
        return E_POINTER;
    return FindPin(
        filter, index, [direction](IPin*, PIN_DIRECTION candidate) { return candidate == direction; }, pin);
}

HRESULT GetInputPin(IBaseFilter* filter, ULONG index, IPin** pin)
{
    if (!filter || !pin)
        return E_POINTER;
    // Folds every failure into E_FAIL, while GetPinByDirection passes on the error of the walk.
    return GetPinByDirection(filter, PINDIR_INPUT, index, pin) == S_OK ? S_OK : E_FAIL;
}

HRESULT GetOutputPin(IBaseFilter* filter, ULONG index, IPin** pin)
{
    if (!filter || !pin)
        return E_POINTER;
    return GetPinByDirection(filter, PINDIR_OUTPUT, index, pin) == S_OK ? S_OK : E_FAIL;
}

HRESULT CountOutputPins(IBaseFilter* filter, LONG kind, ULONG* count)
{
    if (!filter || !count)
        return E_POINTER;
    *count = 0;
    bool unknownKind = false;
    const HRESULT hr = WalkPins(filter, [&](ComPtr<IPin>& pin, PIN_DIRECTION direction) {
        if (direction != PINDIR_OUTPUT)
            return false;
        if (kind == -1) {
            ++*count;
        } else if (kind == 1) {
            AM_MEDIA_TYPE first = {};
            // Only the first type the pin offers is examined, so a pin that lists audio second is
            // not counted.
            if (GetFirstPinMediaType(pin, &first) == S_OK) {
                if (first.majortype == MEDIATYPE_Audio || first.majortype == MEDIATYPE_AnalogAudio)
                    ++*count;
                FreeMediaType(first);
            }
        } else {
            unknownKind = true;
        }
        // An unknown kind ends the walk at the first output pin. A filter without output pins
        // never gets here and yields S_OK with a count of 0 for any kind.
        return unknownKind;
    });
    if (FAILED(hr))
        return hr;
    if (unknownKind) {
        *count = 0;
        return S_FALSE;
    }
    return S_OK;
}

HRESULT GetOutputPinWithMediaType(IBaseFilter* filter, ULONG index, REFGUID majortype, const GUID* subtype,
                                  IPin** pin)
{
    if (!filter || !pin)
        return E_POINTER;
    // The index counts only output pins offering the type. PinOffersMediaType looks through all of
    // a pin's types, so these indexes need not agree with the audio count of CountOutputPins,
    // which looks at the first.
    return FindPin(
        filter, index,
        [&](IPin* candidate, PIN_DIRECTION direction) {
            return direction == PINDIR_OUTPUT && PinOffersMediaType(candidate, majortype, subtype) == S_OK;
        },
        pin);
}

HRESULT PinOffersMediaType(IPin* pin, REFGUID majortype, const GUID* subtype)
{
    if (!pin)
        return E_POINTER;
    if (majortype == GUID_NULL)
        return E_INVALIDARG;
    ComPtr<IEnumMediaTypes> types;
    HRESULT hr = pin->EnumMediaTypes(&types);
    if (FAILED(hr))
        return hr;
    MediaTypePtr mt;
    while (NextMediaType(types, &mt) == S_OK) {
        // A null subtype accepts any subtype of the major type.
        if (mt && mt->majortype == majortype && (!subtype || mt->subtype == *subtype))
            return S_OK;
    }
    return E_FAIL;
}

HRESULT TrialRenderFile(CRavloBaseManager& graph, REFCLSID renderer, ULONG count, LPCWSTR path,
                        CRavloFilterList* renderers, IBaseFilter** source, CLSID* sourceClsid, CLSID* splitterClsid)
{
    IGraphBuilder* builder = graph.GetGraphBuilder();
    HRESULT hr = S_OK;
    for (ULONG i = 0; i < count; ++i) {
        // Four letters, eight digits and the terminator take 13 characters; even a ten-digit
        // number would fit in 20. For i = 7 the name is TRND00000007.
        char narrow[20];
        std::snprintf(narrow, sizeof(narrow), "TRND%08u", static_cast<unsigned>(i));
        // Zero-filled because the loop below stops before copying the terminator.
        WCHAR name[20] = {};
        for (size_t c = 0; narrow[c]; ++c)
            name[c] = static_cast<WCHAR>(narrow[c]);
        ComPtr<IBaseFilter> added;
        hr = graph.AddFilterByCLSID(renderer, &added, name);
        if (FAILED(hr))
            return hr;
        hr = renderers->Add(added);
        if (FAILED(hr))
            return hr;
    }
    // The renderers must already be in the graph, since RenderFile tries the filters it finds
    // there before adding others.
    hr = builder->RenderFile(path, nullptr);
    if (FAILED(hr))
        return hr;
    // Counts down so that removing an entry does not shift the ones still to be visited.
    for (LONG index = renderers->GetCount() - 1; index >= 0; --index) {
        if (renderers->IsInputConnected(index) != S_OK)
            renderers->RemoveAt(index, builder);
    }
    if (renderers->GetCount() == 0)
        return E_INVALIDARG;
    hr = FindSourceFilter(builder, source, sourceClsid);
    if (FAILED(hr))
        return hr;
    // Catches the S_FALSE of FindSourceFilter, which passes the FAILED test above with a null
    // source.
    if (!*source)
        return E_FAIL;
    return GetSplitterClassID(builder, splitterClsid);
}
