// The graph manager and the capture graph builder are built-in classes:
// CoCreateInstance finds them with no registration step.

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Graph/CaptureGraphBuilder.h"
#include "Platform/DirectShow/Graph/FilterGraph.h"

namespace {

const bool registered = SUCCEEDED(CoRegisterBuiltinClass(CLSID_FilterGraph, &FilterGraph::Create)) &&
                        SUCCEEDED(CoRegisterBuiltinClass(CLSID_CaptureGraphBuilder2, &CaptureGraphBuilder::Create));

} // namespace
