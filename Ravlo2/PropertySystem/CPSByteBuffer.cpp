/*
 * Holds a byte block under a lock and converts it to and from printable text. ToText packs three
 * bytes into four base-64 digits behind a decimal length, and FromText reverses this, using the
 * length to drop the padding of the last group.
 */
#include "Ravlo2/PropertySystem/CPSByteBuffer.h"

#include <cstdio>
#include <new>

namespace {

// A character's position is its digit value, and CharValue must mirror it: 'A' is 10, 'a' is 36
// and '{' is 62.
constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz{|";
static_assert(sizeof kAlphabet == 65);

DWORD CharValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<DWORD>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<DWORD>(c - 'A' + 10);
    if (c >= 'a' && c <= 'z')
        return static_cast<DWORD>(c - 'a' + 36);
    if (c == '{')
        return 62;
    if (c == '|')
        return 63;
    return 64;
}

} // namespace

HRESULT CPSByteBuffer::SetData(const BYTE* data, LONG length)
{
    if (length < 0 || length > kMaxLength)
        return E_INVALIDARG;
    if (!data && length > 0)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    try {
        m_data.assign(data, data + length);
    } catch (const std::bad_alloc&) {
        m_data.clear();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

std::vector<BYTE> CPSByteBuffer::GetData() const
{
    CPSAutoLock guard(m_lock);
    return m_data;
}

LONG CPSByteBuffer::GetLength() const
{
    CPSAutoLock guard(m_lock);
    return static_cast<LONG>(m_data.size());
}

void CPSByteBuffer::CopyFrom(const CPSByteBuffer& other)
{
    if (&other == this)
        return;
    // The other buffer is copied before this one is locked, so the two locks are never held
    // together and two buffers copying from each other cannot deadlock.
    std::vector<BYTE> copy;
    try {
        copy = other.GetData();
    } catch (const std::bad_alloc&) {
        copy.clear();
    }
    CPSAutoLock guard(m_lock);
    m_data.swap(copy);
}

void CPSByteBuffer::Clear()
{
    CPSAutoLock guard(m_lock);
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<BYTE>().swap(m_data);
}

std::string CPSByteBuffer::ToText() const
{
    CPSAutoLock guard(m_lock);
    const size_t length = m_data.size();
    std::string text;
    text.reserve(8 + (length + 2) / 3 * 4);
    char field[16];
    std::snprintf(field, sizeof field, "%08d", static_cast<int>(length));
    text += field;
    // Missing bytes of the last group count as zero. The single byte 0x41 gives v = 0x410000,
    // whose digits from the lowest are 0, 0, 16, 16, so the text is "0000000100GG".
    for (size_t i = 0; i < length; i += 3) {
        DWORD v = static_cast<DWORD>(m_data[i]) << 16;
        if (i + 1 < length)
            v |= static_cast<DWORD>(m_data[i + 1]) << 8;
        if (i + 2 < length)
            v |= m_data[i + 2];
        text += kAlphabet[v % 64];
        text += kAlphabet[(v / 64) % 64];
        text += kAlphabet[(v / 4096) % 64];
        text += kAlphabet[(v / 262144) % 64];
    }
    return text;
}

HRESULT CPSByteBuffer::FromText(const std::string& text)
{
    CPSAutoLock guard(m_lock);
    std::vector<BYTE>().swap(m_data);
    if (text.size() < 8)
        return E_FAIL;
    LONG length = 0;
    bool negative = false;
    for (size_t i = 0; i < 8; ++i) {
        const char c = text[i];
        // A sign uses up one of the eight positions. Reading stops at the first other character
        // that is not a digit, keeping the number so far.
        if (i == 0 && (c == '-' || c == '+')) {
            negative = c == '-';
            continue;
        }
        if (c < '0' || c > '9')
            break;
        length = length * 10 + (c - '0');
    }
    if (negative)
        length = -length;
    if (length == 0)
        return S_FALSE;
    if (length < 0)
        return E_OUTOFMEMORY;
    try {
        m_data.assign(static_cast<size_t>(length), 0);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    size_t out = 0;
    for (size_t pos = 8; pos < text.size() && out < m_data.size(); pos += 4) {
        DWORD v = 0;
        DWORD scale = 1;
        for (size_t k = 0; k < 4; ++k, scale *= 64) {
            // A text that ends inside a group is read as if filled up with zero digits.
            const DWORD c = pos + k < text.size() ? CharValue(text[pos + k]) : 0;
            v += c * scale;
        }
        const BYTE bytes[3] = {static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)};
        for (BYTE b : bytes) {
            // The last group may hold padding: with a length of 1, only the first of its three
            // bytes is stored.
            if (out == m_data.size())
                break;
            m_data[out++] = b;
        }
    }
    return S_OK;
}
