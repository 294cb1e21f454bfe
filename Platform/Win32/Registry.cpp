#include "Platform/Win32/Registry.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "Platform/Win32/RegistryFile.h"
#include "Platform/Win32/UserFolders.h"

namespace {

using Win32::RegistryKey;
using Win32::RegistryTree;
using Win32::RegistryValue;

constexpr std::size_t MaxKeyNameLength = 255;

enum class Hive { ClassesRoot, CurrentUser };

// An open key is its place in the tree, so it stays valid when another
// process rewrites the file.
struct OpenKey {
    Hive hive;
    std::vector<std::string> path;
    REGSAM access;
};

struct RegistryState {
    std::mutex lock;
    Win32::RegistryFile file;
    std::unordered_map<ULONG_PTR, OpenKey> handles;
    ULONG_PTR next = 0x2000;
};

RegistryState& State()
{
    static RegistryState* state = new RegistryState;  // used by destructors at exit
    return *state;
}

std::string RegistryPath()
{
    if (const char* path = std::getenv("RAVLO_REGISTRY_FILE"); path && *path)
        return path;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && *config == '/') {
        folder = config;
    } else {
        folder = Win32::HomeFolder() + "/.config";
    }
    return folder + "/ravlo2/registry";
}

bool FindOpenKey(RegistryState& state, HKEY handle, OpenKey* key)
{
    if (handle == HKEY_CLASSES_ROOT || handle == HKEY_CURRENT_USER) {
        *key = {handle == HKEY_CLASSES_ROOT ? Hive::ClassesRoot : Hive::CurrentUser, {}, KEY_ALL_ACCESS};
        return true;
    }
    const auto found = state.handles.find(reinterpret_cast<ULONG_PTR>(handle));
    if (found == state.handles.end())
        return false;
    *key = found->second;
    return true;
}

HKEY AddHandle(RegistryState& state, OpenKey key)
{
    const ULONG_PTR value = state.next;
    state.next += 4;
    state.handles.emplace(value, std::move(key));
    return reinterpret_cast<HKEY>(value);
}

RegistryKey* Resolve(RegistryTree& tree, const OpenKey& key)
{
    RegistryKey* current = key.hive == Hive::ClassesRoot ? &tree.classesRoot : &tree.currentUser;
    for (const std::string& name : key.path) {
        current = current->FindSubkey(name);
        if (!current)
            return nullptr;
    }
    return current;
}

// Splits "a\b\c" into its names; a leading or doubled '\' is refused, a
// trailing one ignored.
DWORD SplitSubKey(LPCSTR subKey, std::vector<std::string>* names)
{
    names->clear();
    if (!subKey || !*subKey)
        return ERROR_SUCCESS;
    if (*subKey == '\\')
        return ERROR_BAD_PATHNAME;
    std::string_view rest(subKey);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('\\');
        const std::string_view name = rest.substr(0, slash);
        if (name.empty())
            return ERROR_BAD_PATHNAME;
        if (name.size() > MaxKeyNameLength)
            return ERROR_INVALID_PARAMETER;
        names->emplace_back(name);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return ERROR_SUCCESS;
}

OpenKey Child(const OpenKey& parent, const std::vector<std::string>& names, REGSAM access)
{
    OpenKey child = parent;
    child.path.insert(child.path.end(), names.begin(), names.end());
    child.access = access;
    return child;
}

// The open key behind a handle, when it was opened with the needed access;
// call with the state lock held.
DWORD HandleKey(RegistryState& state, HKEY hKey, REGSAM needed, OpenKey* key)
{
    if (!FindOpenKey(state, hKey, key))
        return ERROR_INVALID_HANDLE;
    return (key->access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Runs a read-only look at the key behind a handle.
template <typename Body>
LONG WithKey(HKEY hKey, REGSAM needed, Body body)
{
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    OpenKey key;
    if (const DWORD found = HandleKey(state, hKey, needed, &key); found != ERROR_SUCCESS)
        return static_cast<LONG>(found);
    RegistryTree* tree = nullptr;
    const DWORD result = state.file.Read(RegistryPath(), &tree);
    if (result != ERROR_SUCCESS)
        return static_cast<LONG>(result);
    RegistryKey* current = Resolve(*tree, key);
    return static_cast<LONG>(current ? body(*current) : ERROR_KEY_DELETED);
}

// Runs a change of the key behind a handle under the file lock.
template <typename Body>
LONG ChangeKey(HKEY hKey, REGSAM needed, Body body)
{
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    OpenKey key;
    if (const DWORD found = HandleKey(state, hKey, needed, &key); found != ERROR_SUCCESS)
        return static_cast<LONG>(found);
    return static_cast<LONG>(state.file.Modify(RegistryPath(), [&](RegistryTree& tree, bool* modified) -> DWORD {
        RegistryKey* current = Resolve(tree, key);
        return current ? body(*current, modified) : ERROR_KEY_DELETED;
    }));
}

DWORD CopyName(const std::string& name, LPSTR buffer, LPDWORD size)
{
    if (name.size() + 1 > *size)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// The data part shared by RegQueryValueExA and RegEnumValueA.
DWORD CopyData(const RegistryValue& value, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (type)
        *type = value.type;
    if (!size)
        return ERROR_SUCCESS;
    const DWORD needed = static_cast<DWORD>(value.data.size());
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data && needed > 0)
        std::memcpy(data, value.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

}  // namespace

extern "C" LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
                                const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition)
{
    if (!phkResult || !lpSubKey)
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    *phkResult = nullptr;
    std::vector<std::string> names;
    if (const DWORD split = SplitSubKey(lpSubKey, &names); split != ERROR_SUCCESS)
        return static_cast<LONG>(split);
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    OpenKey parent;
    if (!FindOpenKey(state, hKey, &parent))
        return static_cast<LONG>(ERROR_INVALID_HANDLE);
    const OpenKey child = Child(parent, names, samDesired);
    // An existing key is opened without writing, so a read-only file still serves.
    RegistryTree* tree = nullptr;
    DWORD result = state.file.Read(RegistryPath(), &tree);
    if (result != ERROR_SUCCESS)
        return static_cast<LONG>(result);
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    if (!Resolve(*tree, child)) {
        if (!Resolve(*tree, parent))
            return static_cast<LONG>(ERROR_KEY_DELETED);
        if (!(parent.access & KEY_CREATE_SUB_KEY))
            return static_cast<LONG>(ERROR_ACCESS_DENIED);
        result = state.file.Modify(RegistryPath(), [&](RegistryTree& current, bool* modified) -> DWORD {
            RegistryKey* key = Resolve(current, parent);
            if (!key)
                return ERROR_KEY_DELETED;
            for (const std::string& name : names) {
                RegistryKey* subkey = key->FindSubkey(name);
                if (!subkey) {
                    subkey = key->AddSubkey(name);
                    *modified = true;
                }
                key = subkey;
            }
            return ERROR_SUCCESS;
        });
        if (result != ERROR_SUCCESS)
            return static_cast<LONG>(result);
        disposition = REG_CREATED_NEW_KEY;
    }
    *phkResult = AddHandle(state, child);
    if (lpdwDisposition)
        *lpdwDisposition = disposition;
    return static_cast<LONG>(ERROR_SUCCESS);
}

extern "C" LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    if (!phkResult)
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (!lpSubKey || !*lpSubKey) {
        // As documented: the handle passed in comes back.
        RegistryState& state = State();
        std::lock_guard guard(state.lock);
        OpenKey key;
        if (!FindOpenKey(state, hKey, &key))
            return static_cast<LONG>(ERROR_INVALID_HANDLE);
        *phkResult = hKey;
        return static_cast<LONG>(ERROR_SUCCESS);
    }
    return RegCreateKeyExA(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, phkResult,
                           nullptr);
}

extern "C" LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult)
{
    if (!phkResult)
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    *phkResult = nullptr;
    std::vector<std::string> names;
    if (const DWORD split = SplitSubKey(lpSubKey, &names); split != ERROR_SUCCESS)
        return static_cast<LONG>(split);
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    OpenKey parent;
    if (!FindOpenKey(state, hKey, &parent))
        return static_cast<LONG>(ERROR_INVALID_HANDLE);
    RegistryTree* tree = nullptr;
    const DWORD result = state.file.Read(RegistryPath(), &tree);
    if (result != ERROR_SUCCESS)
        return static_cast<LONG>(result);
    if (!Resolve(*tree, parent))
        return static_cast<LONG>(ERROR_KEY_DELETED);
    const OpenKey child = Child(parent, names, samDesired);
    if (!Resolve(*tree, child))
        return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    *phkResult = AddHandle(state, child);
    return static_cast<LONG>(ERROR_SUCCESS);
}

extern "C" LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    if (!lpData && cbData > 0)
        return static_cast<LONG>(ERROR_NOACCESS);
    const std::string name = lpValueName ? lpValueName : "";
    const std::vector<BYTE> data(lpData, lpData + (lpData ? cbData : 0));
    return ChangeKey(hKey, KEY_SET_VALUE, [&](RegistryKey& key, bool* modified) -> DWORD {
        RegistryValue* value = key.FindValue(name);
        if (!value) {
            key.values.push_back({name, dwType, data});
        } else {
            value->type = dwType;
            value->data = data;
        }
        *modified = true;
        return ERROR_SUCCESS;
    });
}

extern "C" LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                 LPDWORD lpcbData)
{
    if (lpReserved || (lpData && !lpcbData))
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    const std::string name = lpValueName ? lpValueName : "";
    return WithKey(hKey, KEY_QUERY_VALUE, [&](RegistryKey& key) -> DWORD {
        const RegistryValue* value = key.FindValue(name);
        return value ? CopyData(*value, lpType, lpData, lpcbData) : ERROR_FILE_NOT_FOUND;
    });
}

extern "C" LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                              LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    if (!lpName || !lpcchName || lpReserved || (lpClass && !lpcchClass))
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    RegistryState& state = State();
    return WithKey(hKey, KEY_ENUMERATE_SUB_KEYS, [&](RegistryKey& key) -> DWORD {
        if (dwIndex >= key.subkeys.size())
            return ERROR_NO_MORE_ITEMS;
        auto entry = key.subkeys.begin();
        std::advance(entry, dwIndex);
        const DWORD result = CopyName(entry->second->name, lpName, lpcchName);
        if (result != ERROR_SUCCESS)
            return result;
        // Keys have no class names here.
        if (lpClass && *lpcchClass > 0)
            *lpClass = '\0';
        if (lpcchClass)
            *lpcchClass = 0;
        if (lpftLastWriteTime)
            *lpftLastWriteTime = state.file.LastWriteTime();
        return ERROR_SUCCESS;
    });
}

extern "C" LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                              LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData))
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    return WithKey(hKey, KEY_QUERY_VALUE, [&](RegistryKey& key) -> DWORD {
        if (dwIndex >= key.values.size())
            return ERROR_NO_MORE_ITEMS;
        const RegistryValue& value = key.values[dwIndex];
        if (value.name.size() + 1 > *lpcchValueName)
            return ERROR_MORE_DATA;
        const DWORD result = CopyData(value, lpType, lpData, lpcbData);
        return result == ERROR_SUCCESS ? CopyName(value.name, lpValueName, lpcchValueName) : result;
    });
}

extern "C" LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    std::vector<std::string> names;
    if (!lpSubKey)
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (const DWORD split = SplitSubKey(lpSubKey, &names); split != ERROR_SUCCESS)
        return static_cast<LONG>(split);
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    OpenKey base;
    if (!FindOpenKey(state, hKey, &base))
        return static_cast<LONG>(ERROR_INVALID_HANDLE);
    const OpenKey target = Child(base, names, KEY_ALL_ACCESS);
    if (target.path.empty())
        return static_cast<LONG>(ERROR_ACCESS_DENIED);  // a hive itself
    OpenKey parent = target;
    parent.path.pop_back();
    return static_cast<LONG>(state.file.Modify(RegistryPath(), [&](RegistryTree& tree, bool* modified) -> DWORD {
        if (!Resolve(tree, base))
            return ERROR_KEY_DELETED;
        RegistryKey* owner = Resolve(tree, parent);
        const RegistryKey* key = owner ? owner->FindSubkey(target.path.back()) : nullptr;
        if (!key)
            return ERROR_FILE_NOT_FOUND;
        if (!key->subkeys.empty())
            return ERROR_ACCESS_DENIED;
        owner->subkeys.erase(Win32::FoldName(target.path.back()));
        *modified = true;
        return ERROR_SUCCESS;
    }));
}

extern "C" LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    const std::string name = lpValueName ? lpValueName : "";
    return ChangeKey(hKey, KEY_SET_VALUE, [&](RegistryKey& key, bool* modified) -> DWORD {
        const RegistryValue* value = key.FindValue(name);
        if (!value)
            return ERROR_FILE_NOT_FOUND;
        key.values.erase(key.values.begin() + (value - key.values.data()));
        *modified = true;
        return ERROR_SUCCESS;
    });
}

extern "C" LONG RegCloseKey(HKEY hKey)
{
    if (hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER)
        return static_cast<LONG>(ERROR_SUCCESS);
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    return static_cast<LONG>(state.handles.erase(reinterpret_cast<ULONG_PTR>(hKey)) ? ERROR_SUCCESS
                                                                                     : ERROR_INVALID_HANDLE);
}

extern "C" LONG RegFlushKey(HKEY hKey)
{
    // Every change is on disk when its call returns.
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    OpenKey key;
    return static_cast<LONG>(FindOpenKey(state, hKey, &key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}
