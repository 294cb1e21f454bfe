/*
 * Pins down the layout and length rules of BSTR: a DWORD byte count in front, then the characters,
 * then a terminating NUL. Lengths come from that prefix and not from a search for a NUL, so
 * embedded NULs and odd byte counts survive. The length functions treat a null BSTR as empty,
 * although an allocated empty string is a real pointer.
 */
#include "Platform/Com/Bstr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

DWORD LengthPrefix(BSTR text)
{
    DWORD prefix = 0;
    // A BSTR points at its first character, so the count lies four bytes before it. memcpy reads
    // it without breaking aliasing rules.
    std::memcpy(&prefix, reinterpret_cast<BYTE*>(text) - sizeof(DWORD), sizeof prefix);
    return prefix;
}

TEST(Bstr, KeepsEmbeddedNuls)
{
    const OLECHAR source[] = {u'a', 0, u'b', 0, u'c'};
    BSTR text = SysAllocStringLen(source, 5);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(SysStringByteLen(text), 10u);
    // The prefix counts bytes and leaves out the terminator: 5 characters of 2 bytes give 10.
    EXPECT_EQ(LengthPrefix(text), 10u);
    EXPECT_EQ(std::memcmp(text, source, sizeof source), 0);
    EXPECT_EQ(text[5], 0) << "a NUL follows the characters";
    SysFreeString(text);
}

TEST(Bstr, AllocStringStopsAtFirstNul)
{
    BSTR text = SysAllocString(u"ab\0cd");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 2u);
    SysFreeString(text);

    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr) << "empty is not null";
    EXPECT_EQ(SysStringLen(empty), 0u);
    EXPECT_EQ(empty[0], 0);
    SysFreeString(empty);
}

TEST(Bstr, NullBstrIsEmpty)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(Bstr, ByteLengthMayBeOdd)
{
    BSTR bytes = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(SysStringByteLen(bytes), 3u);
    // Whole characters only: 3 bytes / 2 = 1, and the odd byte shows up only in the byte length.
    EXPECT_EQ(SysStringLen(bytes), 1u);
    EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
    EXPECT_EQ(reinterpret_cast<const char*>(bytes)[3], 0);
    SysFreeString(bytes);

    BSTR zeroed = SysAllocStringByteLen(nullptr, 4);
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(SysStringLen(zeroed), 2u);
    SysFreeString(zeroed);
}

TEST(Bstr, LengthWithoutSourceGivesZeroedText)
{
    BSTR text = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    SysFreeString(text);
}

TEST(Bstr, LengthBeyondThePrefixIsRefused)
{
    // 0x80000000 characters of 2 bytes need 2^32 bytes, one more than a DWORD can hold. In 32-bit
    // arithmetic the size would wrap to 0.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
    // This count fits a DWORD, but adding the prefix and the terminator would pass 32 bits.
    EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST(Bstr, ReAllocReplacesEvenFromItsOwnText)
{
    BSTR text = SysAllocString(u"hello world");
    // The source points into the string being replaced, so the new copy must be made before the
    // old one is freed. Skipping 6 characters of "hello world" leaves the 5 of "world".
    ASSERT_EQ(SysReAllocString(&text, text + 6), TRUE);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(std::memcmp(text, u"world", 10), 0);
    // A null source leaves text null, so nothing remains to be freed at the end.
    ASSERT_EQ(SysReAllocString(&text, nullptr), TRUE);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(SysReAllocString(nullptr, u"x"), FALSE);
}

} // namespace
