/*
 * Pins down how MultiByteToWideChar and WideCharToMultiByte behave when every supported code page
 * means UTF-8. ToWide and ToNarrow wrap the usual pair of calls, one for the size and one for the
 * text, and serve the tests of whole strings. The tests of short buffers, bad input and bad
 * arguments call the functions directly, because there the return value, the last error and the
 * untouched part of the buffer matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/LastError.h"

namespace {

// The first call has no buffer and returns the length needed; the second fills a string of just
// that length. The text length is passed explicitly, so no terminator is counted and embedded
// nulls survive. A refused conversion returns 0 and ends as an empty string.
std::u16string ToWide(const std::string& text, DWORD flags = 0, UINT codePage = CP_UTF8)
{
    const int size = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(size), u'\0');
    if (size > 0)
        MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// Works like ToWide in the other direction. The last two arguments must stay null, since CP_UTF8
// refuses a default character.
std::string ToNarrow(const std::u16string& text, DWORD flags = 0, UINT codePage = CP_UTF8)
{
    const int size = WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    if (size > 0)
        WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                            nullptr);
    return narrow;
}

TEST(CodePageTest, NonAsciiTextRoundTripsInEveryCodePage)
{
    // Literals are split after a hex escape, as in "\x9F" "e", because the escape would otherwise
    // swallow the e as another digit. The entry with an embedded null gives its length, or the
    // string would end at the a.
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"plain.avi", u"plain.avi"},
        {"Gr\xC3\xBC\xC3\x9F" "e", u"Gr\u00FC\u00DFe"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
        {"\xF0\x9F\x98\x80!", u"\xD83D\xDE00!"},  // a surrogate pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    // The ANSI, OEM and thread code pages must give the same bytes as CP_UTF8; none of them stands
    // for a one-byte character set here.
    for (const UINT codePage : {CP_ACP, CP_OEMCP, CP_THREAD_ACP, CP_UTF8}) {
        for (const auto& entry : cases) {
            EXPECT_EQ(ToWide(entry.utf8, 0, codePage), entry.utf16) << entry.utf8;
            EXPECT_EQ(ToNarrow(entry.utf16, 0, codePage), entry.utf8) << entry.utf8;
            EXPECT_EQ(Utf8ToUtf16(entry.utf8), entry.utf16);
            EXPECT_EQ(Utf16ToUtf8(entry.utf16), entry.utf8);
        }
    }
    EXPECT_TRUE(AreFileApisANSI());
}

TEST(CodePageTest, LengthMinusOneCountsTheTerminator)
{
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "Gr\xC3\xBC", -1, nullptr, 0), 4);
    WCHAR wide[8];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "Gr\xC3\xBC", -1, wide, 8), 4);
    EXPECT_EQ(std::u16string(wide), u"Gr\u00FC");
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"Gr\u00FC", -1, nullptr, 0, nullptr, nullptr), 5);
    char narrow[8];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"Gr\u00FC", -1, narrow, 8, nullptr, nullptr), 5);
    EXPECT_STREQ(narrow, "Gr\xC3\xBC");
}

TEST(CodePageTest, TooSmallBufferIsFilledThenReported)
{
    WCHAR wide[4] = {u'#', u'#', u'#', u'#'};
    SetLastError(0);
    // The whole text needs 6 units with its terminator and only 3 are offered. The result is 0,
    // yet the first three characters are in the buffer, without a terminator, and the fourth
    // element must keep its mark.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "Gr\xC3\xBC\xC3\x9F" "e", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(wide, 3), u"Gr\u00FC");
    EXPECT_EQ(wide[3], u'#');

    // A surrogate pair is not split at the end of the buffer.
    WCHAR pair[2] = {u'#', u'#'};
    // The text needs 3 units: one for the a and two for the pair. Only one is left after the a, so
    // it stays unused.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xF0\x9F\x98\x80", 5, pair, 2), 0);
    EXPECT_EQ(pair[0], u'a');
    EXPECT_EQ(pair[1], u'#');

    // 300 wide characters into 260 bytes: the first 260 are there, so a
    // caller that terminates the buffer keeps 259 of them.
    const std::u16string message(300, u'x');
    // One byte longer than the size passed below, so the last element shows a write past the end.
    char narrow[261];
    narrow[260] = '#';
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_THREAD_ACP, 0, message.c_str(), -1, narrow, 260, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(narrow, 260), std::string(260, 'x'));
    EXPECT_EQ(narrow[260], '#');

    // A multi-byte character that does not fit whole is left out.
    char small[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"ab\u00FC", 3, small, 3, nullptr, nullptr), 0);
    EXPECT_EQ(std::string(small, 4), "ab##");
}

TEST(CodePageTest, InvalidUtf8IsRefusedWithTheFlagAndReplacedWithout)
{
    // The number of U+FFFD follows the longest valid beginning of a sequence. E2 82 could still
    // have become a character, so the two bytes share one mark. A0 may not follow ED, nor 90
    // follow F4, so there each byte gets its own: three and four marks.
    const struct {
        std::string input;
        std::u16string replaced;
    } cases[] = {
        {"\xC3", u"\uFFFD"},                                // cut short
        {"\xE2\x82", u"\uFFFD"},                            // cut short, one subpart
        {"\xFF", u"\uFFFD"},                                // never valid
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"a\x80" "b", u"a\uFFFD" "b"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(ToWide(entry.input), entry.replaced);
        WCHAR buffer[16];
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, entry.input.data(),
                                      static_cast<int>(entry.input.size()), buffer, 16),
                  0);
        EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
        // The flag also works with CP_ACP, and the error comes already from the size query, before
        // there is any buffer.
        EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, entry.input.data(),
                                      static_cast<int>(entry.input.size()), nullptr, 0),
                  0);
    }
}

TEST(CodePageTest, LoneSurrogatesAreRefusedWithTheFlagAndReplacedWithout)
{
    // A high surrogate alone, a low one after a letter, a high one followed by a letter, and a
    // pair in the wrong order.
    const std::u16string cases[] = {u"\xD800", u"a\xDC00", u"\xDBFF" "b", u"\xDE00\xD83D"};
    for (const std::u16string& input : cases) {
        const std::string replaced = ToNarrow(input);
        // EF BF BD is U+FFFD in UTF-8. Only its presence is checked, not how often it occurs.
        EXPECT_NE(replaced.find("\xEF\xBF\xBD"), std::string::npos);
        SetLastError(0);
        EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, input.data(), static_cast<int>(input.size()),
                                      nullptr, 0, nullptr, nullptr),
                  0);
        EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    }
}

TEST(CodePageTest, BadArgumentsGiveTheWindowsErrors)
{
    // Static, because the lambdas below must capture nothing to convert to plain function
    // pointers, and statics can be used without a capture.
    static WCHAR wide[4];
    static char narrow[4];
    // Each call has one thing wrong. A text length of 0 is an error, and -2 shows that -1 is a
    // special value and not any negative number. WC_ERR_INVALID_CHARS is accepted with CP_UTF8 but
    // refused with CP_ACP, although both produce UTF-8.
    const struct {
        int (*call)();
        DWORD error;
    } cases[] = {
        {[] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, wide, 4); }, ERROR_INVALID_PARAMETER},
        {[] { return MultiByteToWideChar(CP_UTF8, 0, "abc", 0, wide, 4); }, ERROR_INVALID_PARAMETER},
        {[] { return MultiByteToWideChar(CP_UTF8, 0, "abc", -2, wide, 4); }, ERROR_INVALID_PARAMETER},
        {[] { return MultiByteToWideChar(CP_UTF8, 0, "abc", 3, nullptr, 4); }, ERROR_INVALID_PARAMETER},
        {[] { return MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, -1); }, ERROR_INVALID_PARAMETER},
        {[] { return MultiByteToWideChar(1252, 0, "abc", 3, wide, 4); }, ERROR_INVALID_PARAMETER},
        {[] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "abc", 3, wide, 4); }, ERROR_INVALID_FLAGS},
        {[] { return WideCharToMultiByte(CP_UTF8, 0, nullptr, 3, narrow, 4, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {[] { return WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, nullptr, 4, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {[] { return WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, narrow, 4, "?", nullptr); },
         ERROR_INVALID_PARAMETER},
        {[] { return WideCharToMultiByte(65000, 0, u"abc", 3, narrow, 4, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {[] { return WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, u"abc", 3, narrow, 4, nullptr, nullptr); },
         ERROR_INVALID_FLAGS},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Cleared for each case, so an error left by the one before cannot pass for this one's.
        SetLastError(0);
        EXPECT_EQ(cases[i].call(), 0) << i;
        EXPECT_EQ(GetLastError(), cases[i].error) << i;
    }
    // The 8-bit code pages accept a default character, and never need it.
    BOOL usedDefault = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", 3, narrow, 4, "?", &usedDefault), 3);
    EXPECT_FALSE(usedDefault);
}

}  // namespace
