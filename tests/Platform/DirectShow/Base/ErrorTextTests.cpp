/*
 * Checks the text that AMGetErrorTextA and AMGetErrorTextW write for an HRESULT. Listed codes get
 * a description, an unlisted code shows its number, and long text is cut to the buffer with room
 * kept for the terminator. The returned count leaves the terminating null out.
 */
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/ErrorText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ErrorText, KnownCodesHaveTheirOwnText)
{
    const HRESULT codes[] = {E_FAIL,          E_INVALIDARG,         E_POINTER,           E_NOTIMPL,
                             E_OUTOFMEMORY,   E_ACCESSDENIED,       E_ABORT,             E_NOINTERFACE,
                             REGDB_E_CLASSNOTREG, CLASS_E_CLASSNOTAVAILABLE, CO_E_DLLNOTFOUND, CO_E_ERRORINDLL,
                             VFW_E_NOT_CONNECTED, VFW_E_CANNOT_CONNECT, VFW_E_WRONG_STATE,
                             VFW_E_TYPE_NOT_ACCEPTED, VFW_E_NO_ACCEPTABLE_TYPES, VFW_E_NOT_IN_GRAPH,
                             VFW_E_CANNOT_LOAD_SOURCE_FILTER,
                             HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
                             HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND),
                             HRESULT_FROM_WIN32(ERROR_WRITE_PROTECT),
                             HRESULT_FROM_WIN32(ERROR_DISK_FULL),
                             HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE),
                             HRESULT_FROM_WIN32(ERROR_DIRECTORY_NOT_SUPPORTED),
                             HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE),
                             HRESULT_FROM_WIN32(ERROR_TOO_MANY_OPEN_FILES),
                             HRESULT_FROM_WIN32(ERROR_IO_DEVICE),
                             HRESULT_FROM_WIN32(ERROR_READ_FAULT),
                             HRESULT_FROM_WIN32(ERROR_HANDLE_EOF),
                             HRESULT_FROM_WIN32(ERROR_NO_DATA)};
    std::string previous;
    for (HRESULT hr : codes) {
        char text[160];
        const DWORD written = AMGetErrorTextA(hr, text, sizeof(text));
        EXPECT_GT(written, 0u);
        EXPECT_EQ(written, std::strlen(text));
        EXPECT_EQ(std::string(text).find("Unknown"), std::string::npos) << std::hex << hr;
        // Compares neighbours in the list only, so the order of codes decides which pairs are
        // checked; the first text is compared with an empty string.
        EXPECT_NE(previous, text);
        previous = text;
    }
}

TEST(ErrorText, UnknownCodeNamesTheNumber)
{
    char text[160];
    const DWORD written = AMGetErrorTextA(MakeHResult(0x80041234), text, sizeof(text));
    EXPECT_EQ(written, std::strlen(text));
    // This code has no hex letters, so the search does not depend on upper or lower case.
    EXPECT_NE(std::string(text).find("80041234"), std::string::npos);
}

TEST(ErrorText, CutsToTheBufferAndRejectsNone)
{
    char text[8];
    // Eight chars hold seven of text and the terminator.
    EXPECT_EQ(AMGetErrorTextA(E_FAIL, text, sizeof(text)), 7u);
    EXPECT_EQ(std::strlen(text), 7u);
    // One char has room for the terminator only, so the count is 0 but the buffer still becomes an
    // empty string.
    EXPECT_EQ(AMGetErrorTextA(E_FAIL, text, 1), 0u);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(AMGetErrorTextA(E_FAIL, nullptr, 160), 0u);
    EXPECT_EQ(AMGetErrorTextA(E_FAIL, text, 0), 0u);
}

TEST(ErrorText, WideTextMatchesNarrow)
{
    char narrow[160];
    WCHAR wide[160];
    const DWORD a = AMGetErrorTextA(VFW_E_NOT_CONNECTED, narrow, 160);
    const DWORD w = AMGetErrorTextW(VFW_E_NOT_CONNECTED, wide, 160);
    ASSERT_EQ(a, w);
    // Widens each narrow char by itself, which gives the right wide text as long as the message is
    // plain ASCII. The lengths were asserted equal first.
    EXPECT_EQ(std::u16string(wide), std::u16string(narrow, narrow + a));
}

} // namespace
