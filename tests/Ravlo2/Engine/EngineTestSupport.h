#pragma once
// Helpers for the engine tests: module look-ups, filters served as built-in
// COM classes, graph contents.

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"

#include <string>
#include <vector>

namespace enginetest {

// The host program's folder, with the separator.
std::string HostFolder();
// Whether the module file at path is mapped into the process.
bool IsModuleLoaded(const std::string& path);
// The class a filter reports.
CLSID ClassOf(IBaseFilter* filter);
// The filters of a graph, in its enumeration order.
std::vector<ComPtr<IBaseFilter>> FiltersOf(IFilterGraph* graph);

// How the filters of a BuiltinFilterClass behave.
enum class ProgramFilterKind {
    Plain,         // a new filter each time, reporting an empty name outside a graph
    Named,         // a new filter each time, reporting "Own name" outside a graph
    InfoFails,     // a new filter each time whose QueryFilterInfo fails with E_UNEXPECTED
    SameInstance,  // the one filter of the guard each time
};

// A filter of the test program itself, served as a built-in COM class
// while an instance of this guard lives. One guard at a time.
class BuiltinFilterClass {
public:
    explicit BuiltinFilterClass(REFCLSID clsid, ProgramFilterKind kind = ProgramFilterKind::Plain);
    ~BuiltinFilterClass();
    BuiltinFilterClass(const BuiltinFilterClass&) = delete;
    BuiltinFilterClass& operator=(const BuiltinFilterClass&) = delete;

    // The SameInstance filter, or null.
    IBaseFilter* Instance() const;

private:
    CLSID m_clsid;
};

}  // namespace enginetest
