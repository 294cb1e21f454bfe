#pragma once
// A block of bytes stored as one attribute: the length as eight decimal
// digits, then four characters of a 64-character alphabet per three bytes,
// lowest six bits first. The stored length field limits a buffer to
// 99,999,999 bytes.

#include "Ravlo2/PropertySystem/CPSLock.h"

#include "Platform/Win32/HResult.h"

#include <string>
#include <vector>

class CPSByteBuffer {
public:
    static constexpr LONG kMaxLength = 99999999;

    CPSByteBuffer() = default;
    CPSByteBuffer(const CPSByteBuffer&) = delete;
    CPSByteBuffer& operator=(const CPSByteBuffer&) = delete;

    // E_POINTER for null data with a length, E_INVALIDARG for a negative
    // length or one beyond kMaxLength.
    HRESULT SetData(const BYTE* data, LONG length);
    std::vector<BYTE> GetData() const;
    LONG GetLength() const;
    // Replaces the content with a copy of the other buffer's; on a failed
    // allocation the buffer is left empty.
    void CopyFrom(const CPSByteBuffer& other);
    void Clear();

    std::string ToText() const;
    // S_OK, S_FALSE for a zero length, E_FAIL for text shorter than the
    // length field, E_OUTOFMEMORY when the announced length cannot be
    // allocated (also for a negative one). The buffer is emptied first;
    // bytes the text does not cover are zero.
    HRESULT FromText(const std::string& text);

private:
    mutable CPSCriticalSection m_lock;
    std::vector<BYTE> m_data;
};
