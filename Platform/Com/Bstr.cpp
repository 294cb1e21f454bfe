/*
 * Allocates, measures and frees BSTRs, whose pointer leads to the characters and not to the start
 * of the memory block. AllocateBytes lays out each block, and SysStringByteLen and SysFreeString
 * step back over the prefix to reach the count or the block. A non-null pointer given to them must
 * therefore come from these allocators.
 */
#include "Platform/Com/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The byte count prefix and the closing NUL around the characters.
constexpr std::size_t kPrefixBytes = sizeof(DWORD);
constexpr std::size_t kTerminatorBytes = sizeof(OLECHAR);

BSTR AllocateBytes(const void* data, std::size_t byteCount)
{
    // The count has to fit the DWORD prefix. The limit also leaves room for the prefix and the
    // terminator, so the sum passed to malloc cannot overflow.
    if (byteCount > std::numeric_limits<DWORD>::max() - kPrefixBytes - kTerminatorBytes)
        return nullptr;
    auto* block = static_cast<BYTE*>(std::malloc(kPrefixBytes + byteCount + kTerminatorBytes));
    if (!block)
        return nullptr;
    const DWORD prefix = static_cast<DWORD>(byteCount);
    std::memcpy(block, &prefix, kPrefixBytes);
    BYTE* text = block + kPrefixBytes;
    if (data)
        std::memcpy(text, data, byteCount);
    else
        std::memset(text, 0, byteCount);
    std::memset(text + byteCount, 0, kTerminatorBytes);
    return reinterpret_cast<BSTR>(text);
}

std::size_t TextLength(const OLECHAR* psz)
{
    std::size_t n = 0;
    while (psz[n])
        ++n;
    return n;
}

} // namespace

extern "C" {

BSTR SysAllocString(const OLECHAR* psz)
{
    if (!psz)
        return nullptr;
    return AllocateBytes(psz, TextLength(psz) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui)
{
    return AllocateBytes(strIn, static_cast<std::size_t>(ui) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len)
{
    return AllocateBytes(psz, len);
}

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz)
{
    if (!pbstr)
        return FALSE;
    // Copy before freeing: psz may point into the old string.
    BSTR copy = nullptr;
    // A null psz leaves the copy null: the old string is freed, *pbstr becomes null and the call
    // succeeds.
    if (psz) {
        copy = SysAllocString(psz);
        if (!copy)
            return FALSE;
    }
    // A failed copy has already returned, which leaves the old string untouched.
    SysFreeString(*pbstr);
    *pbstr = copy;
    return TRUE;
}

UINT SysStringByteLen(BSTR bstr)
{
    if (!bstr)
        return 0;
    DWORD prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<BYTE*>(bstr) - kPrefixBytes, kPrefixBytes);
    return prefix;
}

UINT SysStringLen(BSTR pbstr)
{
    // The division drops an odd last byte: 5 bytes count as 2 characters.
    return SysStringByteLen(pbstr) / sizeof(OLECHAR);
}

void SysFreeString(BSTR bstrString)
{
    if (bstrString)
        std::free(reinterpret_cast<BYTE*>(bstrString) - kPrefixBytes);
}

} // extern "C"
