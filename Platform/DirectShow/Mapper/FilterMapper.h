#pragma once
// The filter mapper: which filter classes exist, how much each is worth to
// intelligent connect, which types their inputs accept, how to create them,
// and which source filter opens a file. It knows the filters registered here
// and those of the modules in the host program's folder, the system-filter
// module among them (found on first use).

#include "Platform/Com/ComApi.h"
#include "Platform/Com/ServerModule.h"
#include "Platform/DirectShow/Mapper/FilterRegistration.h"
#include "Platform/DirectShow/Mapper/SourceRule.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct RegisteredFilter {
    CLSID clsid = CLSID_NULL;
    std::u16string name;
    DWORD merit = MERIT_DO_NOT_USE;
    std::vector<RAVLO_FILTER_PIN_TYPE> inputTypes;
    // Filters registered in this process create through this; module filters
    // leave it null and name the module that serves them.
    PFN_CreateBuiltinInstance create = nullptr;
    std::string modulePath;

    bool AcceptsInput(REFGUID majortype, REFGUID subtype) const;
};

class FilterMapper {
public:
    static FilterMapper& Instance();

    // Replaces an entry with the same CLSID.
    HRESULT RegisterFilter(RegisteredFilter filter);
    HRESULT UnregisterFilter(REFCLSID clsid);
    HRESULT RegisterSourceRule(SourceRule rule);
    HRESULT UnregisterSourceRules(REFCLSID source);

    std::optional<RegisteredFilter> FindFilter(REFCLSID clsid);
    // Filters above minimumMerit whose inputs accept one of the pairs, best
    // merit first, then by CLSID so that the order never depends on how
    // the entries were found.
    std::vector<RegisteredFilter> FiltersAccepting(const std::vector<RAVLO_FILTER_PIN_TYPE>& offered,
                                                   DWORD minimumMerit);
    // The source filter for a file: a rule whose byte patterns match its first
    // bytes wins, then a rule for its extension.
    std::optional<SourceRule> SourceRuleFor(const std::string& path);

    HRESULT CreateInstance(REFCLSID clsid, REFIID riid, void** ppv);
    // Creates a COM class served by a module of the host folder; REGDB_E_CLASSNOTREG otherwise.
    HRESULT CreateModuleClass(REFCLSID clsid, REFIID riid, void** ppv);

private:
    FilterMapper() = default;
    void DiscoverModules();
    void ReadModule(const std::string& path);
    void ReadRegistrations(HMODULE module, const std::string& path);
    void ReadSourceRules(HMODULE module);
    HRESULT CreateFromModule(const std::string& path, REFCLSID clsid, REFIID riid, void** ppv);
    // Loaded for good once a class of it is created.
    std::shared_ptr<ServerModule> LoadedModule(const std::string& path);

    std::recursive_mutex m_lock;
    bool m_discovered = false;
    std::vector<RegisteredFilter> m_filters;
    std::vector<SourceRule> m_sourceRules;
    // The COM classes of the modules, by the module that serves each.
    std::map<CLSID, std::string> m_moduleClasses;
    std::map<std::string, std::shared_ptr<ServerModule>> m_loadedModules;
};
