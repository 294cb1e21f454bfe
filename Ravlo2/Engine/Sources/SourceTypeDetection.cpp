/*
 * Maps a path to a source type GUID. GetFileMediaType checks its arguments, then sends folders to
 * DetectFolder, which probes for well-known file names, and other paths to DetectFile, which goes
 * by name and extension and opens the file through a reader filter only when these decide nothing.
 * Both fill the output path before they look for a type. The folder probes work on 8-bit paths,
 * which is why the folder name goes through WideToFileApiText first.
 */
#include "Ravlo2/Engine/Sources/SourceTypeDetection.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "Platform/DirectShow/Interfaces/DirectShowInterfaces.h"
#include "Platform/DirectShow/Mapper/SourceRule.h"
#include "Platform/Win32/CodePage.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Path.h"
#include "Platform/Win32/SafeFormat.h"
#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/GraphUtilitiesDetail.h"

using GraphUtilitiesDetail::MediaTypePtr;
using GraphUtilitiesDetail::NextMediaType;

namespace {

// Folder and probe paths live in buffers of MAX_PATH characters.
constexpr size_t PathLimit = MAX_PATH - 1;

// A process can switch its file functions between the ANSI and OEM code pages, so the setting is
// asked for at each conversion.
UINT FileApiCodePage() { return AreFileApisANSI() ? CP_ACP : CP_OEMCP; }

void CopyOut(WCHAR* outPath, UINT outPathChars, std::u16string_view text)
{
    // A buffer of one character could hold only the terminator and is left untouched, like a null
    // one.
    if (!outPath || outPathChars <= 1)
        return;
    // One place is kept for the terminator: with outPathChars 5, "C:/movies" becomes "C:/m".
    const size_t length = std::min<size_t>(text.size(), outPathChars - 1);
    std::copy_n(text.begin(), length, outPath);
    outPath[length] = u'\0';
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// A file that can be opened for reading; a folder of that name is no file.
bool ProbeFile(const std::string& folder, const std::string& name)
{
    // The name is appended directly, so the folder must already end in a separator.
    const std::string path = folder + name;
    // A probe path cut to fit the buffer would name another file.
    if (path.size() > PathLimit)
        return false;
    FILE* file = OpenFileNoCase(path, "rb");
    if (!file)
        return false;
    struct stat status;
    // Opening a folder for reading can succeed on some systems, so the file status decides and not
    // the open alone.
    const bool regular = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
    std::fclose(file);
    return regular;
}

// The first DVD-Video structure file of the folder, or an empty name.
std::string FindDvdVideoFile(const std::string& folder)
{
    if (ProbeFile(folder, "VIDEO_TS.IFO"))
        return "VIDEO_TS.IFO";
    // The names run from VTS_01_0.IFO to VTS_99_0.IFO. VIDEO_TS.IFO wins over all of them, then
    // the lowest number present.
    for (int title = 1; title <= 99; ++title) {
        char name[16];
        std::snprintf(name, sizeof(name), "VTS_%02d_0.IFO", title);
        if (ProbeFile(folder, name))
            return name;
    }
    return {};
}

// Appends text to a path held in a MAX_PATH buffer, cutting what does not fit.
template <class String, class Text>
void AppendBounded(String& path, const Text& text)
{
    path += text;
    if (path.size() > PathLimit)
        path.resize(PathLimit);
}

HRESULT DetectFolder(std::u16string_view path, WCHAR* outPath, GUID* type, UINT outPathChars)
{
    std::u16string folder;
    AppendBounded(folder, path);
    // Reading the last character needs a non-empty path; GetFileMediaType guarantees this by
    // refusing an empty one.
    if (!IsSeparator(folder.back()))
        AppendBounded(folder, u"/");
    CopyOut(outPath, outPathChars, folder);

    char narrow[MAX_PATH];
    // A folder that cannot be written as 8-bit text within the buffer is not probed.
    const bool probeable = SUCCEEDED(WideToFileApiText(narrow, sizeof(narrow), folder.c_str()));
    std::string folder8 = probeable ? narrow : "";

    // The folder is captured by reference, so a hit after VIDEO_TS/ has been appended reports the
    // subfolder: for D:/ that can be D:/VIDEO_TS/VIDEO_TS.IFO.
    const auto found = [&](REFGUID result, const std::string& name) {
        *type = result;
        CopyOut(outPath, outPathChars, folder + Utf8ToUtf16(name));
        return S_OK;
    };
    if (probeable) {
        // The order of the probes settles mixed folders: DVD-VR comes before audio CD, and both
        // come before DVD-Video.
        if (ProbeFile(folder8, "VR_MANGR.IFO"))
            return found(GUID_SourceTypeDVDVR, "VR_MANGR.IFO");
        if (ProbeFile(folder8, "Track01.cda"))
            return found(GUID_SourceTypeAudioCD, "Track01.cda");
        const std::string dvd = FindDvdVideoFile(folder8);
        if (!dvd.empty())
            return found(GUID_SourceTypeDVDVideo, dvd);
    }

    AppendBounded(folder, u"VIDEO_TS/");
    CopyOut(outPath, outPathChars, folder);
    // Extended in step with the wide path so that both name the same subfolder. This one is not
    // cut, so that the size test below can see an overlong path and skip the probes.
    folder8 += "VIDEO_TS/";
    if (probeable && folder8.size() <= PathLimit) {
        const std::string dvd = FindDvdVideoFile(folder8);
        if (!dvd.empty())
            return found(GUID_SourceTypeDVDVideo, dvd);
    }
    // A miss is also S_OK; the caller can tell it only by the value it put into *type beforehand.
    return S_OK;
}

// The first stream subtype the file reader offers for the file.
HRESULT SniffWithFileReader(LPCWSTR path, GUID* type)
{
    ComPtr<IBaseFilter> reader;
    HRESULT hr = CreateFilterByCLSID(&reader, CLSID_AsyncReader);
    if (FAILED(hr))
        return hr;
    ComPtr<IFileSourceFilter> source;
    hr = reader.As(IID_IFileSourceFilter, &source);
    if (FAILED(hr))
        return hr;
    hr = source->Load(path, nullptr);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> output;
    hr = GetOutputPin(reader, 0, &output);
    if (FAILED(hr))
        return hr;
    ComPtr<IEnumMediaTypes> types;
    hr = output->EnumMediaTypes(&types);
    if (FAILED(hr))
        return hr;
    MediaTypePtr mt;
    while ((hr = NextMediaType(types, &mt)) == S_OK) {
        if (mt && mt->majortype == MEDIATYPE_Stream && mt->subtype != GUID_NULL) {
            *type = mt->subtype;
            return S_OK;
        }
    }
    // Running out of types is no error: the result is S_OK, and *type is still the GUID_NULL that
    // DetectFile stored.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT DetectFile(LPCWSTR path, WCHAR* outPath, GUID* type, UINT outPathChars)
{
    CopyOut(outPath, outPathChars, path);
    *type = GUID_NULL;
    WCHAR drive[_MAX_DRIVE];
    WCHAR dir[_MAX_DIR];
    WCHAR fname[_MAX_FNAME];
    WCHAR ext[_MAX_EXT];
    _wsplitpath(path, drive, dir, fname, ext);
    std::u16string extension = ext;
    // Only the letters a to z are raised, so the comparison does not depend on the locale; .mp4
    // becomes .MP4.
    for (char16_t& c : extension) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    const std::u16string_view name = fname;

    if (extension == u".IFO") {
        if (name == u"VR_MANGR") {
            *type = GUID_SourceTypeDVDVR;
            return S_OK;
        }
        if (_wcsnicmp(fname, u"VTS_", 4) == 0 || name == u"VIDEO_TS") {
            *type = GUID_SourceTypeDVDVideo;
            return S_OK;
        }
        // An IFO file with any other name fails here and does not reach the file reader.
        return E_FAIL;
    }
    // From here on the extension alone decides, without opening the file; its content is examined
    // only when no extension matches.
    if (extension == u".MP4" || extension == u".3GP" || extension == u".3G2" || extension == u".M4A") {
        *type = GUID_FileTypeMP4;
        return S_OK;
    }
    if (extension == u".FLV") {
        *type = GUID_FileTypeFLV;
        return S_OK;
    }
    if (extension == u".CDA") {
        *type = GUID_SourceTypeAudioCD;
        return S_OK;
    }
    if (extension == u".TS") {
        *type = MEDIASUBTYPE_MPEG2_TRANSPORT;
        return S_OK;
    }
    if (extension == u".VOB") {
        *type = MEDIASUBTYPE_MPEG2_PROGRAM;
        return S_OK;
    }
    return SniffWithFileReader(path, type);
}

} // namespace

HRESULT GetFileMediaType(LPCWSTR path, WCHAR* outPath, GUID* type, UINT outPathChars)
{
    if (!path || !type)
        return E_POINTER;
    if (!*path)
        return E_FAIL;
    if (PathIsDirectoryW(path))
        return DetectFolder(path, outPath, type, outPathChars);
    return DetectFile(path, outPath, type, outPathChars);
}

HRESULT WideToFileApiText(char* dest, int destBytes, LPCWSTR src)
{
    if (!dest || !src)
        return E_POINTER;
    if (destBytes <= 0)
        return E_FAIL;
    // The length -1 converts the terminator too, so "abc" needs four bytes. A buffer that is too
    // small gives 0 and may hold part of the text, hence the reset to an empty string; the size
    // check above ensures that dest[0] exists.
    if (WideCharToMultiByte(FileApiCodePage(), 0, src, -1, dest, destBytes, nullptr, nullptr) == 0) {
        dest[0] = '\0';
        return E_FAIL;
    }
    return S_OK;
}

HRESULT FileApiTextToWide(WCHAR* dest, int destChars, const char* src)
{
    if (!dest || !src)
        return E_POINTER;
    if (destChars <= 0)
        return E_FAIL;
    // The terminator counts here as well: "abc" needs room for four wide characters.
    if (MultiByteToWideChar(FileApiCodePage(), 0, src, -1, dest, destChars) == 0) {
        dest[0] = u'\0';
        return E_FAIL;
    }
    return S_OK;
}
