/*
 * Pins down the results of the Win32 string functions: formatting, copying, appending, comparing
 * and measuring. Narrow and Wide format into a local buffer, expect success and return the text,
 * so most format checks fit on one line. Tests of truncation and bad arguments call the functions
 * directly, because there the return code and the state of the buffer matter. Narrow text is
 * expected as UTF-8 and wide text as UTF-16.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/SafeFormat.h"

namespace {

// For results below 256 characters, as one is needed for the terminator. A failed call is
// recorded, yet the buffer is still returned as a string.
template <typename... Args>
std::string Narrow(const char* format, Args... args)
{
    char buffer[256];
    EXPECT_EQ(StringCchPrintfA(buffer, sizeof(buffer), format, args...), S_OK) << format;
    return buffer;
}

// The size here counts characters, not bytes, so sizeof(buffer) would promise twice the room there
// is.
template <typename... Args>
std::u16string Wide(const WCHAR* format, Args... args)
{
    WCHAR buffer[256];
    EXPECT_EQ(StringCchPrintfW(buffer, 256, format, args...), S_OK);
    return buffer;
}

TEST(SafeFormatTest, NarrowFormatsFollowTheMicrosoftDialect)
{
    EXPECT_EQ(Narrow("%I64d", static_cast<LONGLONG>(INT64_MIN)), "-9223372036854775808");
    EXPECT_EQ(Narrow("%I64u", static_cast<ULONGLONG>(UINT64_MAX)), "18446744073709551615");
    EXPECT_EQ(Narrow("%I64x|%I64X", 0xABCDEF0123ll, 0xABCDEF0123ll), "abcdef0123|ABCDEF0123");
    // A long has 32 bits in this dialect, so %ld and %lu take int-sized arguments even where the
    // platform's own long is wider.
    EXPECT_EQ(Narrow("%ld %lu %lx", static_cast<LONG>(-1), 4000000000u, 0xBEEFu), "-1 4000000000 beef");
    // Pointers print as 16 upper-case digits, zero-padded and without 0x.
    EXPECT_EQ(Narrow("%p", reinterpret_cast<void*>(0xABCDEF)), "0000000000ABCDEF");
    EXPECT_EQ(Narrow("Unknown Error: 0x%2x", 5u), "Unknown Error: 0x 5");
    EXPECT_EQ(Narrow("%sVTS_%02d_0.IFO", "/disc/", 3), "/disc/VTS_03_0.IFO");
    EXPECT_EQ(Narrow("[%5s|%-5s|%.2s]", "ab", "cd", "xyz"), "[   ab|cd   |xy]");
    // In a narrow format %S and %ls take UTF-16. The surrogate pair D83D DE00 is one character and
    // becomes four UTF-8 bytes.
    EXPECT_EQ(Narrow("%S and %ls", u"Gr\u00FC\u00DFe", u"\xD83D\xDE00"),
              "Gr\xC3\xBC\xC3\x9F" "e and \xF0\x9F\x98\x80");
    EXPECT_EQ(Narrow("%hs %c%C%%", "narrow", 'x', u'\u00FC'), "narrow x\xC3\xBC%");
    EXPECT_EQ(Narrow("%s|%S", static_cast<const char*>(nullptr), static_cast<const WCHAR*>(nullptr)),
              "(null)|(null)");
    // The star takes its width from the arguments: 4 pads the 9 with three spaces, which follow
    // the space in the format.
    EXPECT_EQ(Narrow("%.3f %e %Iu %*d", 1.5, 2.0, static_cast<std::size_t>(7), 4, 9), "1.500 2.000000e+00 7    9");
    // The h prefixes cut the argument down: 70000 - 65536 = 4464 and 300 - 256 = 44.
    EXPECT_EQ(Narrow("%hd %hhu", 70000, 300), "4464 44");
}

TEST(SafeFormatTest, WideFormatsTakeWideStringsForPercentS)
{
    EXPECT_EQ(Wide(u"%s\\VTS_01_1.IFO", u"E:\\VIDEO_TS"), u"E:\\VIDEO_TS\\VTS_01_1.IFO");
    EXPECT_EQ(Wide(u"TRND%08d", 42), u"TRND00000042");
    EXPECT_EQ(Wide(u"ADecoder[%03d]", 7), u"ADecoder[007]");
    // In a wide format the roles change: %S and %hs take narrow UTF-8, while %ls and %ws stay
    // wide.
    EXPECT_EQ(Wide(u"%S|%hs|%ls|%ws", "Gr\xC3\xBC", "n", u"w", u"\xD83D\xDE00"), u"Gr\u00FC|n|w|\xD83D\xDE00");
    EXPECT_EQ(Wide(u"%c%C", u'\u00FC', 'a'), u"\u00FCa");
    EXPECT_EQ(Wide(u"%I64d", 1ll << 40), u"1099511627776");

    // "F-%p" fits the 20 characters the graph gives it.
    WCHAR name[20];
    int object = 0;
    EXPECT_EQ(StringCchPrintfW(name, 20, u"F-%p", static_cast<void*>(&object)), S_OK);
    // Two characters for F- and 16 digits make 18, which leaves room for the terminator.
    EXPECT_EQ(lstrlenW(name), 18);
}

TEST(SafeFormatTest, TruncationIsReportedWithTerminatedText)
{
    char narrow[5];
    // Four letters and the terminator fill the five characters exactly, which is not yet
    // truncation.
    EXPECT_EQ(StringCchPrintfA(narrow, 5, "%s", "abcd"), S_OK);
    EXPECT_STREQ(narrow, "abcd");
    EXPECT_EQ(StringCchPrintfA(narrow, 5, "%s", "abcdefgh"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(narrow, "abcd");
    EXPECT_EQ(StringCbPrintfA(narrow, 3, "%d", 12345), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(narrow, "12");

    WCHAR wide[6];
    // The Cb functions count bytes: 12 bytes are six characters, so five letters and a terminator
    // remain.
    EXPECT_EQ(StringCbPrintfW(wide, sizeof(wide), u"%s", u"abcdefgh"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(wide), u"abcde");
    EXPECT_EQ(StringCchPrintfW(wide, 3, u"%d", 12345), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(wide), u"12");
}

TEST(SafeFormatTest, SnprintfHasMicrosoftResults)
{
    char buffer[8];
    // The # filling shows which bytes a call wrote and whether it added a terminator.
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(_snprintf(buffer, 6, "%s", "abc"), 3);
    EXPECT_STREQ(buffer, "abc");

    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(_snprintf(buffer, 6, "%s", "abcdef"), 6);  // fits exactly: no terminator
    EXPECT_EQ(std::string(buffer, 7), "abcdef#");

    std::memset(buffer, '#', sizeof(buffer));
    // Nine digits do not fit in 6. The result is -1, but the first six are stored, without a
    // terminator.
    EXPECT_EQ(_snprintf(buffer, 6, "%I64d", 123456789ll), -1);
    EXPECT_EQ(std::string(buffer, 7), "123456#");

    // A null buffer of size 0 only measures; with any other size, as in the next line, it is an
    // error.
    EXPECT_EQ(_snprintf(nullptr, 0, "%d", 1234), 4);
    EXPECT_EQ(_snprintf(nullptr, 4, "%d", 1234), -1);
    EXPECT_EQ(_snprintf(buffer, 4, nullptr), -1);
}

TEST(SafeFormatTest, CopyAndCatBoundTheirResults)
{
    char narrow[6];
    EXPECT_EQ(StringCchCopyA(narrow, 6, "abc"), S_OK);
    EXPECT_EQ(StringCchCatA(narrow, 6, "de"), S_OK);
    EXPECT_STREQ(narrow, "abcde");
    // The buffer is full with five letters and a terminator, so nothing is appended and the text
    // stays.
    EXPECT_EQ(StringCchCatA(narrow, 6, "f"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(narrow, "abcde");
    EXPECT_EQ(StringCchCopyA(narrow, 6, "abcdefgh"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(narrow, "abcde");

    WCHAR wide[4];
    EXPECT_EQ(StringCchCopyW(wide, 4, u"ab"), S_OK);
    EXPECT_EQ(StringCchCatW(wide, 4, u"cd"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(wide), u"abc");

    // A destination with no terminator inside its size cannot be appended to.
    char unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(StringCchCatA(unterminated, 3, "d"), STRSAFE_E_INVALID_PARAMETER);
}

TEST(SafeFormatTest, BadArgumentsAreInvalidParameters)
{
    char narrow[8] = "x";
    WCHAR wide[8] = u"x";
    // The calls run in this order before anything is compared. The one-byte size given to
    // StringCbPrintfW holds no whole wide character and so counts as zero.
    const HRESULT results[] = {
        StringCchPrintfA(nullptr, 8, "%d", 1),
        StringCchPrintfA(narrow, 0, "%d", 1),
        StringCchPrintfA(narrow, STRSAFE_MAX_CCH + 1, "%d", 1),
        StringCchPrintfA(narrow, 8, nullptr),
        StringCchPrintfA(narrow, 8, "%k"),
        StringCchPrintfA(narrow, 8, "%n", static_cast<int*>(nullptr)),
        StringCchPrintfW(wide, 8, nullptr),
        StringCchPrintfW(wide, 8, u"%y"),
        StringCbPrintfW(wide, 1, u"x"),
        StringCchCopyA(narrow, 8, nullptr),
        StringCchCopyW(nullptr, 8, u"x"),
        StringCchCatA(narrow, 8, nullptr),
        StringCchCatW(wide, 0, u"x"),
    };
    for (std::size_t i = 0; i < std::size(results); ++i)
        EXPECT_EQ(results[i], STRSAFE_E_INVALID_PARAMETER) << i;
    // Both buffers began with x, so a refused call must have emptied them.
    EXPECT_STREQ(narrow, "");
    EXPECT_EQ(wide[0], u'\0');
}

TEST(SafeFormatTest, CaseInsensitiveComparesAndLengths)
{
    EXPECT_EQ(_wcsnicmp(u"vts_01_1.ifo", u"VTS_", 4), 0);
    // Case is ignored, so the third letters decide: r comes before s.
    EXPECT_LT(_wcsnicmp(u"VTR_", u"vts_", 4), 0);
    EXPECT_EQ(_wcsicmp(u"Video_TS.IFO", u"VIDEO_TS.ifo"), 0);
    EXPECT_GT(_wcsicmp(u"abc", u"ab"), 0);
    EXPECT_EQ(_stricmp("VR_MANGR.IFO", "vr_mangr.ifo"), 0);
    EXPECT_NE(_stricmp("a", "b"), 0);
    EXPECT_EQ(_strnicmp("abcX", "ABCY", 3), 0);
    EXPECT_EQ(_stricmp(nullptr, "a"), _NLSCMPERROR);
    EXPECT_EQ(_wcsnicmp(u"a", nullptr, 1), _NLSCMPERROR);
    // Counts UTF-16 units: two for the surrogate pair and one for x.
    EXPECT_EQ(lstrlenW(u"\xD83D\xDE00x"), 3);
    EXPECT_EQ(lstrlenW(nullptr), 0);
}

}  // namespace
