/*
 * Serves the bytes of one regular file to the peers of an output pin. Load opens the file, records
 * its length, name and subtype and tells the pin that its types changed. From then on the pin
 * calls back through the OfferedStream side of the filter, where Read and Length work on the same
 * descriptor. A descriptor of -1 means that nothing is loaded, and the methods that need a file
 * test for it first.
 */
#include "Media/SystemFilters/AsyncReader/AsyncReaderFilter.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Mapper/SourceRule.h"
#include "Media/SystemFilters/AsyncReader/ContentSniffer.h"
#include "Platform/Win32/CodePageText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ENOTDIR counts as not found too: it means that a parent in the path is a plain file.
HRESULT HResultFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case EACCES:
    case EPERM:
        return E_ACCESSDENIED;
    default:
        return E_FAIL;
    }
}

} // namespace

AsyncReaderFilter::AsyncReaderFilter() : FilterBase(CLSID_AsyncReader)
{
    // The cast has to be made in here, because OfferedStream is a private base. m_pin is a plain
    // pointer beside the ownership handed to AddPin.
    m_pin = AddPin(std::make_unique<Media::StreamOutputPin>(this, static_cast<Media::OfferedStream*>(this)));
}

AsyncReaderFilter::~AsyncReaderFilter()
{
    if (m_file >= 0)
        close(m_file);
}

STDMETHODIMP AsyncReaderFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IFileSourceFilter) {
        *ppv = static_cast<IFileSourceFilter*>(this);
        AddRef();
        return S_OK;
    }
    return FilterBase::QueryInterface(riid, ppv);
}

// FilterBase and IFileSourceFilter both bring in IUnknown, so both are routed to the one reference
// count.
STDMETHODIMP_(ULONG) AsyncReaderFilter::AddRef() { return FilterBase::AddRef(); }
STDMETHODIMP_(ULONG) AsyncReaderFilter::Release() { return FilterBase::Release(); }

// One filter loads one file: m_file is set here and closed only by the destructor. Members change
// only after the checks have passed, so a failed Load can be tried again.
STDMETHODIMP AsyncReaderFilter::Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt)
{
    if (!pszFileName)
        return E_POINTER;
    std::lock_guard lock(Lock());
    // The byte stream is what the pin's peers read: not while it is connected.
    if (m_file >= 0)
        return E_UNEXPECTED;
    const std::string path = Utf16ToUtf8(pszFileName);
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return HResultFromErrno(errno);
    struct stat info = {};
    // open with O_RDONLY also succeeds on a directory, so the file type has to be checked
    // separately.
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(file);
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    m_file = file;
    m_length = info.st_size;
    m_fileName = pszFileName;
    // A subtype given by the caller wins over the content; with no type or a GUID_NULL subtype the
    // file is sniffed.
    m_subtype = pmt && !IsEqualGUID(pmt->subtype, GUID_NULL) ? pmt->subtype : SniffStreamSubtype(path.c_str());
    // Comes last, since the types on offer depend on the descriptor and subtype set above.
    m_pin->MediaTypesChanged();
    return S_OK;
}

STDMETHODIMP AsyncReaderFilter::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    if (!ppszFileName)
        return E_POINTER;
    *ppszFileName = nullptr;
    std::lock_guard lock(Lock());
    if (m_file < 0)
        return E_FAIL;
    return m_pin->CopyCurFile(m_fileName, ppszFileName, pmt);
}

// With 1000 bytes in the file, 100 bytes asked for at 950 give 50 from the first pread and 0 from
// the second: got is 50 and the result S_FALSE. pread leaves the shared file offset alone, so
// reads do not move each other's position.
HRESULT AsyncReaderFilter::Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got)
{
    *got = 0;
    if (m_file < 0)
        return VFW_E_NOT_CONNECTED;
    if (position < 0 || length < 0)
        return E_INVALIDARG;
    LONG done = 0;
    while (done < length) {
        const ssize_t count = pread(m_file, buffer + done, static_cast<size_t>(length - done), position + done);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            *got = done;
            return E_FAIL;
        }
        if (count == 0)
            break;
        done += static_cast<LONG>(count);
    }
    *got = done;
    return done == length ? S_OK : S_FALSE;
}

// The length is the one taken at Load; later growth of the file does not show.
HRESULT AsyncReaderFilter::Length(LONGLONG* total)
{
    if (m_file < 0)
        return VFW_E_NOT_CONNECTED;
    *total = m_length;
    return S_OK;
}
