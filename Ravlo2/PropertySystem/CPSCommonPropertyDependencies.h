#pragma once
// Change part of a property or settings object, and the owner's listener.
// A controlling property tells its sink when it changes; the sink applies
// the owner's rules to the dependents. Sinks and dependents are not owned.

#include "Platform/Win32/HResult.h"

#include <vector>

class CPSDOM;

class CPSCommonPropertyDependenciesOnChange {
public:
    // The default answers the reserved value unchanged.
    virtual HRESULT OnChange(CPSDOM* changed, LONG reserved);

protected:
    ~CPSCommonPropertyDependenciesOnChange() = default;
};

class CPSCommonPropertyDependencies {
public:
    // S_FALSE without a sink, E_POINTER for null, else the sink's answer.
    virtual HRESULT Notify(CPSDOM* changed);
    // The object announces a change of itself; the base has nothing to say.
    virtual HRESULT NotifyOwner() { return S_FALSE; }

    // Installed by the owner's constructor once its members exist.
    CPSCommonPropertyDependenciesOnChange* m_pSink = nullptr;
    std::vector<CPSDOM*> m_vDependents;
    bool m_bIndependent = true;
    bool m_bEnabled = true;

protected:
    CPSCommonPropertyDependencies() = default;
    ~CPSCommonPropertyDependencies() = default;
    CPSCommonPropertyDependencies(const CPSCommonPropertyDependencies&) = delete;
    CPSCommonPropertyDependencies& operator=(const CPSCommonPropertyDependencies&) = delete;
};

// Links a dependent to its controller: E_POINTER for a null dependent,
// E_INVALIDARG when it has no change part; duplicates are not checked.
HRESULT AddDependent(CPSCommonPropertyDependencies* controller, CPSDOM* dependent);
