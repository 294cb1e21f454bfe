#pragma once
// The registry's keys and values and the file that keeps them.
//
// The file is text, one item a line:
//   ravlo2-registry 1
//   key HKEY_CURRENT_USER\Software\Example
//   value <type> <data as hex, or -> =<value name>
//   end <number of key lines> <number of value lines>
// Every key has a key line (parents first); its values follow it. Names are
// written with %XX for '%', '\', '=', bytes below '!' and DEL, so any name and
// any value bytes survive. A file without its end line is broken.
//
// A change is written to a new file in the same folder, synced and renamed
// over the old one, under an exclusive flock of "<file>.lock", so processes
// that share the file see either the old or the new content, never a mix.

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Win32/WinTypes.h"

namespace Win32 {

struct RegistryValue {
    std::string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct RegistryKey {
    std::string name;
    std::vector<RegistryValue> values;  // in the order they were made
    std::map<std::string, std::unique_ptr<RegistryKey>> subkeys;  // by FoldName

    RegistryValue* FindValue(std::string_view valueName);
    RegistryKey* FindSubkey(std::string_view keyName) const;
    RegistryKey* AddSubkey(std::string_view keyName);
};

// Names compare without regard to ASCII case.
std::string FoldName(std::string_view name);

struct RegistryTree {
    RegistryKey classesRoot{"HKEY_CLASSES_ROOT", {}, {}};
    RegistryKey currentUser{"HKEY_CURRENT_USER", {}, {}};
};

std::string SerializeRegistry(const RegistryTree& tree);
// False for text that is not a whole registry file.
bool ParseRegistry(const std::string& text, RegistryTree* tree);

// Not thread-safe: the registry functions call it under their own lock.
class RegistryFile {
public:
    // The registry as the file holds it now; ERROR_SUCCESS or the error that
    // makes the file unusable (ERROR_BADDB for a broken one).
    DWORD Read(const std::string& path, RegistryTree** tree);

    // Runs change on the current content under the file lock and writes the
    // result when change reports a modification and succeeds.
    using Change = std::function<DWORD(RegistryTree& tree, bool* modified)>;
    DWORD Modify(const std::string& path, const Change& change);

    // When the file was last written, for RegEnumKeyExA.
    FILETIME LastWriteTime() const;

private:
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedSeconds = 0;
        long modifiedNanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };

    DWORD Refresh(const std::string& path);
    DWORD Save(const std::string& path);
    void Forget();

    std::string path_;
    bool loaded_ = false;
    Stamp stamp_;
    DWORD state_ = 0;
    RegistryTree tree_;
    unsigned saveCount_ = 0;
};

}  // namespace Win32
