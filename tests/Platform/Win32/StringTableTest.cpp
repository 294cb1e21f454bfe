/*
 * Checks LoadStringA against a text file of numbered lines lying beside the executable. The test
 * goes from no file at all, through a table with awkward lines and tight buffers, to bad
 * arguments, and removes the file at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Platform/Win32/LastError.h"
#include "Platform/Win32/StringTable.h"
#include "Win32TestSupport.h"

namespace {

// One case holds every check: the table file beside the executable is shared
// by every process of this test program.
TEST(StringTableTest, HostStringTableBesideTheExecutable)
{
    const std::string table = ExecutablePath() + ".strings";
    // Starts non-empty, so the check below proves that a failed load clears it.
    char buffer[260] = "x";
    std::remove(table.c_str());
    EXPECT_EQ(LoadStringA(nullptr, 101, buffer, 260), 0);
    EXPECT_STREQ(buffer, "");

    {
        // The enclosing block closes the stream, so the table is complete before the first load.
        std::ofstream file(table, std::ios::binary);
        file << "101\tDefault profile\n"
             << "102\tGr\xC3\xBC\xC3\x9F" "e\r\n"
             << "not a line\n"
             << "103\tWith\ttab\n"
             << "4294967295\tLast id\n";
    }
    const struct {
        UINT id;
        int size;
        int result;
        std::string text;
    } cases[] = {
        {101, 260, 15, "Default profile"},
        {102, 260, 7, "Gr\xC3\xBC\xC3\x9F" "e"},
        {103, 260, 8, "With\ttab"},
        {4294967295u, 260, 7, "Last id"},
        {101, 5, 4, "Defa"},  // cut and terminated
        {102, 4, 2, "Gr"},    // no half character
        {101, 1, 0, ""},
        {104, 260, 0, ""},
    };
    for (const auto& entry : cases) {
        // One character more than the call is told about; it must still be # afterwards.
        std::string text(static_cast<std::size_t>(entry.size) + 1, '#');
        EXPECT_EQ(LoadStringA(nullptr, entry.id, text.data(), entry.size), entry.result) << entry.id;
        EXPECT_EQ(std::string(text.c_str()), entry.text) << entry.id;
        EXPECT_EQ(text[static_cast<std::size_t>(entry.size)], '#');
    }
    EXPECT_EQ(LoadStringA(nullptr, 101, nullptr, 260), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(LoadStringA(nullptr, 101, buffer, 0), 0);
    std::remove(table.c_str());
}

}  // namespace
