/*
 * Checks the conversion between GUIDs and their braced registry text, both in the project's own
 * helpers and in the COM functions that do the same with 16-bit text. One sample GUID and its text
 * serve as the reference for both directions. Output variables mostly start with the sample value,
 * so a refusal that forgot to clear them would be noticed.
 */
#include "Platform/Com/ComApi.h"
#include "Platform/Com/GuidText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Must stay in step with kSampleText: the first two bytes of the last field form the fourth text
// group (A65F), the other six the fifth.
constexpr GUID kSample = {0x88D969C0, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
constexpr char kSampleText[] = "{88D969C0-F192-11D4-A65F-0040963251E5}";

// Widens byte by byte, which is correct only for ASCII text.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

TEST(GuidText, RegistryFormRoundTrips)
{
    EXPECT_EQ(GuidToString(kSample), kSampleText);
    EXPECT_EQ(GuidToString(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
    GUID parsed{};
    ASSERT_TRUE(GuidFromString(kSampleText, &parsed));
    EXPECT_EQ(parsed, kSample);
    ASSERT_TRUE(GuidFromString("{88d969c0-f192-11d4-a65f-0040963251e5}", &parsed)) << "either case reads";
    EXPECT_EQ(parsed, kSample);
}

class BadGuidText : public ::testing::TestWithParam<const char*> {};

// All three readers refuse the same texts but report it differently: false, CO_E_CLASSSTRING for a
// class and E_INVALIDARG for an interface.
TEST_P(BadGuidText, ReadsAsZeroAndIsRefused)
{
    GUID parsed = kSample;
    EXPECT_FALSE(GuidFromString(GetParam(), &parsed));
    EXPECT_EQ(parsed, GUID_NULL);

    CLSID clsid = kSample;
    EXPECT_EQ(CLSIDFromString(Wide(GetParam()).c_str(), &clsid), CO_E_CLASSSTRING);
    IID iid = kSample;
    EXPECT_EQ(IIDFromString(Wide(GetParam()).c_str(), &iid), E_INVALIDARG);
}

// Each text breaks the form in its own way, such as a missing brace, a digit too few, a trailing
// character or a wrong separator. The plus sign is there because common number parsers would
// accept it as part of the first group.
INSTANTIATE_TEST_SUITE_P(Texts, BadGuidText,
                         ::testing::Values("", "88D969C0-F192-11D4-A65F-0040963251E5",
                                           "{88D969C0-F192-11D4-A65F-0040963251E5", "{88D969C0-F192-11D4-A65F-0040963251E}",
                                           "{88D969C0-F192-11D4-A65F-0040963251E5}x", "{88D969C0_F192-11D4-A65F-0040963251E5}",
                                           "{88D969CG-F192-11D4-A65F-0040963251E5}", "{+8D969C0-F192-11D4-A65F-0040963251E5}",
                                           "not a guid"));

TEST(GuidText, PlatformFunctionsAgreeWithRegistryForm)
{
    OLECHAR buffer[39];
    // The text has 38 characters, so with its NUL it needs exactly 39; the returned length
    // includes the NUL.
    EXPECT_EQ(StringFromGUID2(kSample, buffer, 39), 39);
    EXPECT_EQ(std::u16string(buffer), Wide(kSampleText));
    EXPECT_EQ(StringFromGUID2(kSample, buffer, 38), 0) << "no room for the NUL";
    EXPECT_EQ(StringFromGUID2(kSample, nullptr, 39), 0);

    LPOLESTR allocated = nullptr;
    ASSERT_EQ(StringFromCLSID(kSample, &allocated), S_OK);
    EXPECT_EQ(std::u16string(allocated), Wide(kSampleText));
    CLSID parsed{};
    EXPECT_EQ(CLSIDFromString(allocated, &parsed), S_OK);
    EXPECT_EQ(parsed, kSample);
    CoTaskMemFree(allocated);
    EXPECT_EQ(StringFromCLSID(kSample, nullptr), E_INVALIDARG);
}

TEST(GuidText, NullArguments)
{
    CLSID clsid = kSample;
    EXPECT_EQ(CLSIDFromString(nullptr, &clsid), S_OK) << "no text is the null class";
    EXPECT_EQ(clsid, CLSID_NULL);
    EXPECT_EQ(CLSIDFromString(u"{88D969C0-F192-11D4-A65F-0040963251E5}", nullptr), E_INVALIDARG);
    EXPECT_EQ(IIDFromString(u"{88D969C0-F192-11D4-A65F-0040963251E5}", nullptr), E_INVALIDARG);
    EXPECT_FALSE(GuidFromString(kSampleText, nullptr));
    EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(GuidText, CreatedGuidsAreRandomVersionFour)
{
    GUID a{}, b{};
    ASSERT_EQ(CoCreateGuid(&a), S_OK);
    ASSERT_EQ(CoCreateGuid(&b), S_OK);
    EXPECT_NE(a, b);
    for (const GUID& g : {a, b}) {
        // The top four bits of Data3 hold the version, and the top two bits of Data4[0] must be
        // binary 10, so that byte lies between 0x80 and 0xBF.
        EXPECT_EQ(g.Data3 >> 12, 4);
        EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
    }
}

} // namespace
