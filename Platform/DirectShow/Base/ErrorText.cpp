#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/ErrorText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct ErrorText {
    HRESULT code;
    const char* text;
};

constexpr ErrorText kTexts[] = {
    {E_FAIL, "The operation failed."},
    {E_INVALIDARG, "An argument is not valid."},
    {E_POINTER, "A required pointer is missing."},
    {E_NOTIMPL, "The operation is not supported."},
    {E_OUTOFMEMORY, "There is not enough memory."},
    {E_ACCESSDENIED, "Access was denied."},
    {E_ABORT, "The operation was aborted."},
    {E_NOINTERFACE, "The object does not offer the requested interface."},
    {E_UNEXPECTED, "The call was not expected now."},
    {REGDB_E_CLASSNOTREG, "The requested class is not registered."},
    {CLASS_E_CLASSNOTAVAILABLE, "The module does not offer the requested class."},
    {CO_E_DLLNOTFOUND, "The module of the class could not be loaded."},
    {CO_E_ERRORINDLL, "The module of the class does not serve classes."},
    {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "The file was not found."},
    {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), "The folder of the file was not found."},
    {HRESULT_FROM_WIN32(ERROR_TOO_MANY_OPEN_FILES), "Too many files are open."},
    {HRESULT_FROM_WIN32(ERROR_WRITE_PROTECT), "The file system is read-only."},
    {HRESULT_FROM_WIN32(ERROR_READ_FAULT), "The file could not be read."},
    {HRESULT_FROM_WIN32(ERROR_HANDLE_EOF), "Reading went past the end of the file."},
    {HRESULT_FROM_WIN32(ERROR_DISK_FULL), "There is not enough space on the disk."},
    {HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE), "The file name is too long."},
    {HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE), "The file is larger than the system allows."},
    {HRESULT_FROM_WIN32(ERROR_NO_DATA), "No data came to write."},
    {HRESULT_FROM_WIN32(ERROR_DIRECTORY_NOT_SUPPORTED), "The path names a folder, not a file."},
    {HRESULT_FROM_WIN32(ERROR_IO_DEVICE), "The device reported an input/output error."},
    {VFW_E_INVALIDMEDIATYPE, "The media type is not valid."},
    {VFW_E_INVALIDSUBTYPE, "The media subtype is not valid."},
    {VFW_E_NEED_OWNER, "The object can only be created inside another object."},
    {VFW_E_ENUM_OUT_OF_SYNC, "The list changed while it was being read; start again."},
    {VFW_E_ALREADY_CONNECTED, "A pin of the operation is already connected."},
    {VFW_E_FILTER_ACTIVE, "The filter is active, so the operation cannot be done."},
    {VFW_E_NO_TYPES, "A pin offers no media types."},
    {VFW_E_NO_ACCEPTABLE_TYPES, "The pins have no media type in common."},
    {VFW_E_INVALID_DIRECTION, "Two pins of the same direction cannot be connected."},
    {VFW_E_NOT_CONNECTED, "The pin is not connected."},
    {VFW_E_NO_ALLOCATOR, "No sample allocator is available."},
    {VFW_E_RUNTIME_ERROR, "A run-time error occurred."},
    {VFW_E_BUFFER_NOTSET, "No buffer space has been set."},
    {VFW_E_BUFFER_OVERFLOW, "The buffer is too small."},
    {VFW_E_BADALIGN, "The buffer alignment is not valid."},
    {VFW_E_ALREADY_COMMITTED, "The allocator is committed; its properties cannot change."},
    {VFW_E_BUFFERS_OUTSTANDING, "Samples of the allocator are still in use."},
    {VFW_E_NOT_COMMITTED, "The allocator is not committed."},
    {VFW_E_SIZENOTSET, "The allocator has no buffer size set."},
    {VFW_E_NO_CLOCK, "No reference clock is set."},
    {VFW_E_NO_SINK, "No event sink is set."},
    {VFW_E_NO_INTERFACE, "A required interface is missing."},
    {VFW_E_NOT_FOUND, "The object was not found."},
    {VFW_E_CANNOT_CONNECT, "No combination of filters could make the connection."},
    {VFW_E_CANNOT_RENDER, "No combination of filters could render the stream."},
    {VFW_E_CHANGING_FORMAT, "The format could not be changed."},
    {VFW_E_STATE_CHANGED, "The state changed during the operation."},
    {VFW_E_NOT_STOPPED, "The filter must be stopped first."},
    {VFW_E_NOT_PAUSED, "The filter must be paused first."},
    {VFW_E_NOT_RUNNING, "The filter must be running first."},
    {VFW_E_WRONG_STATE, "The filter is in the wrong state for the operation."},
    {VFW_E_START_TIME_AFTER_END, "The start time is after the end time."},
    {VFW_E_TYPE_NOT_ACCEPTED, "The media type was not accepted."},
    {VFW_E_SAMPLE_REJECTED, "The sample was rejected."},
    {VFW_E_SAMPLE_REJECTED_EOS, "The sample came after the end of the stream."},
    {VFW_E_DUPLICATE_NAME, "A filter of that name is already in the graph."},
    {VFW_E_TIMEOUT, "The wait timed out."},
    {VFW_E_INVALID_FILE_FORMAT, "The file format is not valid."},
    {VFW_E_ENUM_OUT_OF_RANGE, "The list has no more items."},
    {VFW_E_CIRCULAR_GRAPH, "The connection would make the graph circular."},
    {VFW_E_UNKNOWN_FILE_TYPE, "The file type is not recognised."},
    {VFW_E_CANNOT_LOAD_SOURCE_FILTER, "No source filter could be loaded for the file."},
    {VFW_E_FILE_TOO_SHORT, "The file is too short."},
    {VFW_E_INVALID_CLSID, "The class identifier is not valid."},
    {VFW_E_INVALID_MEDIA_TYPE, "The media type is not valid here."},
    {VFW_E_SAMPLE_TIME_NOT_SET, "The sample has no time stamp."},
    {VFW_E_MEDIA_TIME_NOT_SET, "The sample has no media time."},
    {VFW_E_NO_TIME_FORMAT_SET, "No time format is set."},
    {VFW_E_NO_DECOMPRESSOR, "No decompressor was found for the stream."},
    {VFW_E_UNSUPPORTED_AUDIO, "The audio format is not supported."},
    {VFW_E_UNSUPPORTED_VIDEO, "The video format is not supported."},
    {VFW_E_NOT_IN_GRAPH, "The filter is not in a filter graph."},
    {VFW_E_NO_TIME_FORMAT, "The time format is not supported."},
    {VFW_E_READ_ONLY, "The stream is read-only."},
    {VFW_E_BUFFER_UNDERFLOW, "Not enough data was available."},
    {VFW_E_UNSUPPORTED_STREAM, "The stream type is not supported."},
};

// The text for hr, written into a fixed buffer for the generic case.
const char* TextFor(HRESULT hr, char (&generic)[64])
{
    for (const ErrorText& entry : kTexts) {
        if (entry.code == hr)
            return entry.text;
    }
    std::snprintf(generic, sizeof(generic), "Unknown error 0x%08X.", static_cast<unsigned>(hr));
    return generic;
}

} // namespace

extern "C" DWORD AMGetErrorTextA(HRESULT hr, LPSTR pBuffer, DWORD maxLen)
{
    if (!pBuffer || maxLen == 0)
        return 0;
    char generic[64];
    const char* text = TextFor(hr, generic);
    const std::size_t length = std::min<std::size_t>(std::strlen(text), maxLen - 1);
    std::memcpy(pBuffer, text, length);
    pBuffer[length] = '\0';
    return static_cast<DWORD>(length);
}

extern "C" DWORD AMGetErrorTextW(HRESULT hr, LPWSTR pBuffer, DWORD maxLen)
{
    if (!pBuffer || maxLen == 0)
        return 0;
    char generic[64];
    const char* text = TextFor(hr, generic);
    const std::size_t length = std::min<std::size_t>(std::strlen(text), maxLen - 1);
    // The texts are ASCII, so each byte is one UTF-16 unit.
    for (std::size_t i = 0; i < length; ++i)
        pBuffer[i] = static_cast<WCHAR>(static_cast<unsigned char>(text[i]));
    pBuffer[length] = u'\0';
    return static_cast<DWORD>(length);
}
