#include "Platform/DirectShow/Mapper/FilterMapper.h"

#include "Platform/Win32/Module.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

bool Wildcard(REFGUID g) { return IsEqualGUID(g, GUID_NULL); }

bool PairMatches(const RAVLO_FILTER_PIN_TYPE& accepted, REFGUID majortype, REFGUID subtype)
{
    return (Wildcard(accepted.majortype) || Wildcard(majortype) || accepted.majortype == majortype) &&
           (Wildcard(accepted.subtype) || Wildcard(subtype) || accepted.subtype == subtype);
}

bool IsModuleFileName(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".ax" || ext == ".dll";
}

std::filesystem::path HostFolder()
{
    char exe[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return std::filesystem::path(exe).parent_path();
}

// Enough leading bytes of a file for every byte pattern of the rules.
std::vector<BYTE> ReadHead(const std::string& path, ULONGLONG bytes)
{
    constexpr ULONGLONG HeadLimit = 1 << 16;
    std::vector<BYTE> head(static_cast<size_t>(std::min(bytes, HeadLimit)));
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(file.gcount()));
    return head;
}

} // namespace

bool RegisteredFilter::AcceptsInput(REFGUID majortype, REFGUID subtype) const
{
    return std::any_of(inputTypes.begin(), inputTypes.end(),
                       [&](const RAVLO_FILTER_PIN_TYPE& t) { return PairMatches(t, majortype, subtype); });
}

FilterMapper& FilterMapper::Instance()
{
    static FilterMapper* mapper = new FilterMapper;  // lives until the process ends: modules stay loaded
    return *mapper;
}

HRESULT FilterMapper::RegisterFilter(RegisteredFilter filter)
{
    if (IsEqualCLSID(filter.clsid, CLSID_NULL))
        return E_INVALIDARG;
    std::lock_guard lock(m_lock);
    auto same = std::find_if(m_filters.begin(), m_filters.end(),
                             [&](const RegisteredFilter& f) { return f.clsid == filter.clsid; });
    if (same != m_filters.end())
        *same = std::move(filter);
    else
        m_filters.push_back(std::move(filter));
    return S_OK;
}

HRESULT FilterMapper::UnregisterFilter(REFCLSID clsid)
{
    std::lock_guard lock(m_lock);
    const auto removed = std::erase_if(m_filters, [&](const RegisteredFilter& f) { return f.clsid == clsid; });
    return removed ? S_OK : S_FALSE;
}

HRESULT FilterMapper::RegisterSourceRule(SourceRule rule)
{
    if (IsEqualCLSID(rule.source, CLSID_NULL) || (rule.patterns.empty() && rule.extensions.empty()))
        return E_INVALIDARG;
    std::lock_guard lock(m_lock);
    m_sourceRules.push_back(std::move(rule));
    return S_OK;
}

HRESULT FilterMapper::UnregisterSourceRules(REFCLSID source)
{
    std::lock_guard lock(m_lock);
    const auto removed = std::erase_if(m_sourceRules, [&](const SourceRule& r) { return r.source == source; });
    return removed ? S_OK : S_FALSE;
}

std::optional<RegisteredFilter> FilterMapper::FindFilter(REFCLSID clsid)
{
    std::lock_guard lock(m_lock);
    DiscoverModules();
    for (const RegisteredFilter& f : m_filters)
        if (f.clsid == clsid)
            return f;
    return std::nullopt;
}

std::vector<RegisteredFilter> FilterMapper::FiltersAccepting(const std::vector<RAVLO_FILTER_PIN_TYPE>& offered,
                                                             DWORD minimumMerit)
{
    std::lock_guard lock(m_lock);
    DiscoverModules();
    std::vector<RegisteredFilter> result;
    for (const RegisteredFilter& f : m_filters) {
        if (f.merit <= minimumMerit)
            continue;
        if (std::any_of(offered.begin(), offered.end(),
                        [&](const RAVLO_FILTER_PIN_TYPE& t) { return f.AcceptsInput(t.majortype, t.subtype); }))
            result.push_back(f);
    }
    std::sort(result.begin(), result.end(), [](const RegisteredFilter& a, const RegisteredFilter& b) {
        if (a.merit != b.merit)
            return a.merit > b.merit;
        return a.clsid < b.clsid;
    });
    return result;
}

std::optional<SourceRule> FilterMapper::SourceRuleFor(const std::string& path)
{
    std::vector<SourceRule> rules;
    {
        std::lock_guard lock(m_lock);
        DiscoverModules();
        rules = m_sourceRules;
    }
    ULONGLONG needed = 0;
    for (const SourceRule& rule : rules)
        for (const BytePattern& p : rule.patterns)
            needed = std::max(needed, p.End());
    const std::vector<BYTE> head = ReadHead(path, needed);
    for (const SourceRule& rule : rules)
        if (rule.MatchesContent(head))
            return rule;
    for (const SourceRule& rule : rules)
        if (rule.MatchesExtension(path))
            return rule;
    return std::nullopt;
}

HRESULT FilterMapper::CreateInstance(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    const std::optional<RegisteredFilter> filter = FindFilter(clsid);
    if (filter && filter->create)
        return filter->create(nullptr, riid, ppv);
    if (filter && !filter->modulePath.empty())
        return CreateFromModule(filter->modulePath, clsid, riid, ppv);
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, riid, reinterpret_cast<LPVOID*>(ppv));
}

HRESULT FilterMapper::CreateModuleClass(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    std::string path;
    {
        std::lock_guard lock(m_lock);
        DiscoverModules();
        const auto served = m_moduleClasses.find(clsid);
        if (served == m_moduleClasses.end())
            return REGDB_E_CLASSNOTREG;
        path = served->second;
    }
    return CreateFromModule(path, clsid, riid, ppv);
}

HRESULT FilterMapper::CreateFromModule(const std::string& path, REFCLSID clsid, REFIID riid, void** ppv)
{
    const std::shared_ptr<ServerModule> module = LoadedModule(path);
    return module ? module->CreateInstance(clsid, nullptr, riid, ppv) : CO_E_DLLNOTFOUND;
}

std::shared_ptr<ServerModule> FilterMapper::LoadedModule(const std::string& path)
{
    std::lock_guard lock(m_lock);
    std::shared_ptr<ServerModule>& module = m_loadedModules[path];
    if (!module)
        module = ServerModule::Load(path);
    return module;
}

void FilterMapper::DiscoverModules()
{
    // Called with m_lock held; a module that calls back into the mapper while
    // it is read finds the flag already set.
    if (m_discovered)
        return;
    m_discovered = true;
    const std::filesystem::path folder = HostFolder();
    if (folder.empty())
        return;
    std::error_code error;
    std::vector<std::filesystem::path> modules;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && IsModuleFileName(entry.path()))
            modules.push_back(entry.path());
    std::sort(modules.begin(), modules.end());
    for (const std::filesystem::path& module : modules)
        ReadModule(module.string());
}

void FilterMapper::ReadModule(const std::string& path)
{
    const std::shared_ptr<ServerModule> module = ServerModule::Load(path);
    if (!module)
        return;
    ReadRegistrations(module->Handle(), path);
    ReadSourceRules(module->Handle());
}

void FilterMapper::ReadRegistrations(HMODULE module, const std::string& path)
{
    auto getRegistrations =
        reinterpret_cast<PFN_RavloGetFilterRegistrations>(GetProcAddress(module, RavloGetFilterRegistrationsExport));
    const RAVLO_FILTER_REGISTRATION* table = nullptr;
    ULONG entries = 0;
    if (!getRegistrations || FAILED(getRegistrations(&table, &entries)) || !table)
        return;
    for (ULONG i = 0; i < entries; ++i) {
        const RAVLO_FILTER_REGISTRATION& r = table[i];
        if (IsEqualCLSID(r.clsid, CLSID_NULL))
            continue;
        if (r.scope != RAVLO_SCOPE_FILTER_ONLY)
            m_moduleClasses.emplace(r.clsid, path);
        if (r.scope == RAVLO_SCOPE_CLASS_ONLY)
            continue;
        RegisteredFilter filter;
        filter.clsid = r.clsid;
        if (r.name)
            filter.name = r.name;
        filter.merit = r.merit;
        if (r.inputTypes)
            filter.inputTypes.assign(r.inputTypes, r.inputTypes + r.cInputTypes);
        filter.modulePath = path;
        // A class registered here already keeps its entry.
        const bool known = std::any_of(m_filters.begin(), m_filters.end(),
                                       [&](const RegisteredFilter& f) { return f.clsid == filter.clsid; });
        if (!known)
            m_filters.push_back(std::move(filter));
    }
}

void FilterMapper::ReadSourceRules(HMODULE module)
{
    auto getRules = reinterpret_cast<PFN_RavloGetSourceRules>(GetProcAddress(module, RavloGetSourceRulesExport));
    const RAVLO_SOURCE_RULE* table = nullptr;
    ULONG entries = 0;
    if (!getRules || FAILED(getRules(&table, &entries)) || !table)
        return;
    for (ULONG i = 0; i < entries; ++i) {
        const RAVLO_SOURCE_RULE& r = table[i];
        SourceRule rule;
        rule.source = r.source;
        rule.majortype = r.majortype;
        rule.subtype = r.subtype;
        for (ULONG p = 0; r.patterns && p < r.cPatterns; ++p) {
            const RAVLO_BYTE_PATTERN& pattern = r.patterns[p];
            if (!pattern.value)
                continue;
            BytePattern copy{pattern.offset, {pattern.value, pattern.value + pattern.cb}, {}};
            if (pattern.mask)
                copy.mask.assign(pattern.mask, pattern.mask + pattern.cb);
            rule.patterns.push_back(std::move(copy));
        }
        for (ULONG e = 0; r.extensions && e < r.cExtensions; ++e)
            if (r.extensions[e])
                rule.extensions.emplace_back(r.extensions[e]);
        if (!IsEqualCLSID(rule.source, CLSID_NULL) && (!rule.patterns.empty() || !rule.extensions.empty()))
            m_sourceRules.push_back(std::move(rule));
    }
}
