#include "Platform/Win32/RegistryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/UserFolders.h"

namespace Win32 {
namespace {

constexpr std::string_view Header = "ravlo2-registry 1";
constexpr char HexDigits[] = "0123456789ABCDEF";

bool NeedsEscape(unsigned char c)
{
    return c < 0x21 || c == 0x7F || c == '%' || c == '\\' || c == '=';
}

std::string Escape(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            result += '%';
            result += HexDigits[byte >> 4];
            result += HexDigits[byte & 0xF];
        } else {
            result += c;
        }
    }
    return result;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool Unescape(std::string_view text, std::string* result)
{
    result->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (NeedsEscape(static_cast<unsigned char>(text[i])))
                return false;
            *result += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        *result += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::string HexData(const std::vector<BYTE>& data)
{
    if (data.empty())
        return "-";
    std::string result;
    for (const BYTE byte : data) {
        result += HexDigits[byte >> 4];
        result += HexDigits[byte & 0xF];
    }
    return result;
}

bool ParseHexData(std::string_view text, std::vector<BYTE>* data)
{
    data->clear();
    if (text == "-")
        return true;
    if (text.empty() || text.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        data->push_back(static_cast<BYTE>(high * 16 + low));
    }
    return true;
}

void WriteKey(const RegistryKey& key, const std::string& path, std::string* out, std::size_t* keys,
              std::size_t* values)
{
    *out += "key " + path + "\n";
    ++*keys;
    for (const RegistryValue& value : key.values) {
        *out += "value " + std::to_string(value.type) + " " + HexData(value.data) + " =" + Escape(value.name) + "\n";
        ++*values;
    }
    for (const auto& [folded, subkey] : key.subkeys)
        WriteKey(*subkey, path + "\\" + Escape(subkey->name), out, keys, values);
}

// Finds (making it when missing) the key a key line names.
RegistryKey* KeyOfLine(RegistryTree* tree, std::string_view path)
{
    std::size_t slash = path.find('\\');
    const std::string_view hive = path.substr(0, slash);
    RegistryKey* key = hive == tree->classesRoot.name   ? &tree->classesRoot
                       : hive == tree->currentUser.name ? &tree->currentUser
                                                        : nullptr;
    while (key && slash != std::string_view::npos) {
        const std::size_t start = slash + 1;
        slash = path.find('\\', start);
        std::string name;
        if (!Unescape(path.substr(start, slash == std::string_view::npos ? slash : slash - start), &name) ||
            name.empty())
            return nullptr;
        RegistryKey* subkey = key->FindSubkey(name);
        key = subkey ? subkey : key->AddSubkey(name);
    }
    return key;
}

bool ParseValueLine(std::string_view line, RegistryKey* key)
{
    const std::size_t typeEnd = line.find(' ');
    const std::size_t dataEnd = typeEnd == std::string_view::npos ? typeEnd : line.find(' ', typeEnd + 1);
    if (dataEnd == std::string_view::npos || dataEnd + 1 >= line.size() || line[dataEnd + 1] != '=')
        return false;
    const std::string type(line.substr(0, typeEnd));
    if (type.empty() || type.size() > 10 || type.find_first_not_of("0123456789") != std::string::npos ||
        std::stoull(type) > 0xFFFFFFFFull)
        return false;
    RegistryValue value;
    value.type = static_cast<DWORD>(std::stoull(type));
    if (!ParseHexData(line.substr(typeEnd + 1, dataEnd - typeEnd - 1), &value.data) ||
        !Unescape(line.substr(dataEnd + 2), &value.name) || key->FindValue(value.name))
        return false;
    key->values.push_back(std::move(value));
    return true;
}

bool WriteAll(int descriptor, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string TemporaryPrefix(const std::string& path)
{
    return path + ".new-";
}

// New files are only made under the file lock, so any found while holding it
// are what a killed writer left behind.
void RemoveLeftovers(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const std::size_t slash = path.rfind('/');
    const std::string prefix = TemporaryPrefix(slash == std::string::npos ? path : path.substr(slash + 1));
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory)) {
        if (std::string_view(entry->d_name).starts_with(prefix))
            unlinkat(dirfd(directory), entry->d_name, 0);
    }
    closedir(directory);
}

// An exclusive flock on "<file>.lock", held while the object lives.
class FileLock {
public:
    explicit FileLock(const std::string& path)
        : descriptor_(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        while (descriptor_ >= 0 && flock(descriptor_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(descriptor_);
                descriptor_ = -1;
            }
        }
    }
    ~FileLock()
    {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

}  // namespace

std::string FoldName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

RegistryValue* RegistryKey::FindValue(std::string_view valueName)
{
    const std::string folded = FoldName(valueName);
    for (RegistryValue& value : values) {
        if (FoldName(value.name) == folded)
            return &value;
    }
    return nullptr;
}

RegistryKey* RegistryKey::FindSubkey(std::string_view keyName) const
{
    const auto found = subkeys.find(FoldName(keyName));
    return found == subkeys.end() ? nullptr : found->second.get();
}

RegistryKey* RegistryKey::AddSubkey(std::string_view keyName)
{
    auto key = std::make_unique<RegistryKey>();
    key->name = std::string(keyName);
    RegistryKey* added = key.get();
    subkeys[FoldName(keyName)] = std::move(key);
    return added;
}

std::string SerializeRegistry(const RegistryTree& tree)
{
    std::string text = std::string(Header) + "\n";
    std::size_t keys = 0;
    std::size_t values = 0;
    WriteKey(tree.classesRoot, tree.classesRoot.name, &text, &keys, &values);
    WriteKey(tree.currentUser, tree.currentUser.name, &text, &keys, &values);
    text += "end " + std::to_string(keys) + " " + std::to_string(values) + "\n";
    return text;
}

bool ParseRegistry(const std::string& text, RegistryTree* tree)
{
    *tree = RegistryTree{};
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != Header)
        return false;
    RegistryKey* key = nullptr;
    std::size_t keys = 0;
    std::size_t values = 0;
    while (std::getline(lines, line)) {
        const std::string_view view(line);
        if (view.starts_with("key ")) {
            key = KeyOfLine(tree, view.substr(4));
            ++keys;
            if (!key)
                return false;
        } else if (view.starts_with("value ")) {
            ++values;
            if (!key || !ParseValueLine(view.substr(6), key))
                return false;
        } else if (view.starts_with("end ")) {
            const std::string expected = "end " + std::to_string(keys) + " " + std::to_string(values);
            return line == expected && lines.peek() == std::char_traits<char>::eof() && text.back() == '\n';
        } else {
            return false;
        }
    }
    return false;
}

DWORD RegistryFile::Read(const std::string& path, RegistryTree** tree)
{
    const DWORD result = Refresh(path);
    *tree = result == ERROR_SUCCESS ? &tree_ : nullptr;
    return result;
}

DWORD RegistryFile::Modify(const std::string& path, const Change& change)
{
    if (!MakeFolders(FolderOf(path)))
        return ERROR_CANTWRITE;
    const FileLock lock(path);
    if (!lock.Held())
        return ERROR_CANTWRITE;
    const DWORD state = Refresh(path);
    if (state != ERROR_SUCCESS)
        return state;
    bool modified = false;
    const DWORD result = change(tree_, &modified);
    if (!modified)
        return result;
    if (result != ERROR_SUCCESS) {
        Forget();
        return result;
    }
    return Save(path);
}

FILETIME RegistryFile::LastWriteTime() const
{
    // 100 ns units since 1601-01-01.
    const unsigned long long ticks = (static_cast<unsigned long long>(stamp_.modifiedSeconds) + 11644473600ull) *
                                         10000000ull +
                                     static_cast<unsigned long long>(stamp_.modifiedNanoseconds) / 100;
    return {static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

DWORD RegistryFile::Refresh(const std::string& path)
{
    if (path != path_) {
        Forget();
        path_ = path;
    }
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT) {
            Forget();
            return ERROR_CANTREAD;
        }
        if (!loaded_ || stamp_.exists) {
            tree_ = RegistryTree{};
            stamp_ = Stamp{};
            state_ = ERROR_SUCCESS;
            loaded_ = true;
        }
        return state_;
    }
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
        close(descriptor);
        Forget();
        return ERROR_CANTREAD;
    }
    const Stamp stamp{true, status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                      status.st_mtim.tv_nsec};
    if (loaded_ && stamp == stamp_) {
        close(descriptor);
        return state_;
    }
    std::string text;
    char buffer[65536];
    ssize_t got;
    while ((got = read(descriptor, buffer, sizeof(buffer))) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            close(descriptor);
            Forget();
            return ERROR_CANTREAD;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(descriptor);
    // A broken file stays as it is: every call reports it until it is fixed.
    state_ = ParseRegistry(text, &tree_) ? ERROR_SUCCESS : ERROR_BADDB;
    if (state_ != ERROR_SUCCESS)
        tree_ = RegistryTree{};
    stamp_ = stamp;
    loaded_ = true;
    return state_;
}

DWORD RegistryFile::Save(const std::string& path)
{
    RemoveLeftovers(path);
    const std::string temporary = TemporaryPrefix(path) + std::to_string(getpid()) + "-" + std::to_string(++saveCount_);
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool saved = descriptor >= 0;
    if (saved) {
        saved = WriteAll(descriptor, SerializeRegistry(tree_)) && fsync(descriptor) == 0;
        saved = close(descriptor) == 0 && saved;
    }
    saved = saved && rename(temporary.c_str(), path.c_str()) == 0;
    if (!saved) {
        unlink(temporary.c_str());
        Forget();
        return ERROR_CANTWRITE;
    }
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        Forget();
        return ERROR_SUCCESS;
    }
    stamp_ = Stamp{true, status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
    return ERROR_SUCCESS;
}

void RegistryFile::Forget()
{
    loaded_ = false;
    stamp_ = Stamp{};
    tree_ = RegistryTree{};
}

}  // namespace Win32
