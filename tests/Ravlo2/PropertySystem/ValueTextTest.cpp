#include "Ravlo2/PropertySystem/CPSByteBuffer.h"
#include "Ravlo2/PropertySystem/CPSVectorOfStrings.h"
#include "Ravlo2/PropertySystem/PSValueText.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct DoubleCase {
    double value;
    const char* text;
};

void PrintTo(const DoubleCase& c, std::ostream* os)
{
    PrintSafeName(c.text, os);
}

class DoubleText : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleText, WritesFourteenSignificantDigits)
{
    EXPECT_EQ(PSFormatDouble(GetParam().value), GetParam().text);
}

TEST_P(DoubleText, ReadsItsOwnTextBackToFourteenDigits)
{
    const double value = GetParam().value;
    EXPECT_NEAR(PSParseDouble(GetParam().text), value, std::fabs(value) * 1e-13);
}

INSTANTIATE_TEST_SUITE_P(Forms, DoubleText,
                         ::testing::Values(DoubleCase{2.5, "2.5"}, DoubleCase{3, "3."}, DoubleCase{1e-5, "1.e-005"},
                                           DoubleCase{25, "25."}, DoubleCase{29.97, "29.97"}, DoubleCase{0.5, "0.5"},
                                           DoubleCase{0.05, "5.e-002"}, DoubleCase{1e15, "1.e+015"},
                                           DoubleCase{0, "0."}, DoubleCase{-2.5, "-2.5"},
                                           DoubleCase{0.1, "0.1"}, DoubleCase{1.0 / 3, "0.33333333333333"},
                                           DoubleCase{2.0 / 3 * 10, "6.6666666666667"},
                                           DoubleCase{12345678901234.0, "12345678901234."},
                                           DoubleCase{123456789012345.0, "1.2345678901234e+014"},
                                           DoubleCase{9.999999999999999, "10."},
                                           DoubleCase{-0.012345, "-1.2345e-002"}, DoubleCase{1e-300, "1.e-300"},
                                           DoubleCase{0.01, "1.e-002"}, DoubleCase{499.5, "499.5"},
                                           DoubleCase{0.1 + 0.2, "0.3"}, DoubleCase{1e14, "1.e+014"},
                                           DoubleCase{99999999999999.0, "99999999999999."},
                                           DoubleCase{0.00015, "1.5e-004"}, DoubleCase{-25775, "-25775."},
                                           DoubleCase{4.9406564584124654e-324, "4.9406564584125e-324"}));

// Every value of a stepped range is written in its own form, call after call.
TEST(DoubleText, SteppedValuesKeepTheirForms)
{
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i <= 100; ++i) {
            const double value = i * 0.01;
            const std::string text = PSFormatDouble(value);
            EXPECT_NEAR(PSParseDouble(text), value, 1e-15) << text;
            if (i > 0 && i < 10) {
                EXPECT_EQ(text.substr(text.size() - 5), "e-002") << text;
            } else if (i >= 10) {
                EXPECT_TRUE(text.rfind("0.", 0) == 0 || text == "1.") << text;
            }
        }
        EXPECT_EQ(PSFormatDouble(0), "0.");
    }
}

TEST(DoubleText, NonFiniteValuesRoundTrip)
{
    EXPECT_EQ(PSFormatDouble(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(PSFormatDouble(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(PSFormatDouble(std::nan("")), "nan");
    EXPECT_TRUE(std::isinf(PSParseDouble("inf")));
    EXPECT_TRUE(std::isnan(PSParseDouble("nan")));
}

TEST(DoubleText, ReadsHandWrittenAndBrokenText)
{
    EXPECT_DOUBLE_EQ(PSParseDouble(" +1.5e2xyz"), 150);
    EXPECT_DOUBLE_EQ(PSParseDouble("abc"), 0);
    EXPECT_DOUBLE_EQ(PSParseDouble(""), 0);
    EXPECT_TRUE(std::isinf(PSParseDouble("1e999")));
    EXPECT_LT(PSParseDouble("-1e999"), 0);
    EXPECT_DOUBLE_EQ(PSParseDouble("1e-999"), 0);
}

struct IntegerCase {
    const char* text;
    LONG asLong;
    LONGLONG asInt64;
};

void PrintTo(const IntegerCase& c, std::ostream* os)
{
    PrintSafeName(c.text, os);
}

class IntegerText : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerText, ReadsLeadingDigitsAndSaturates)
{
    EXPECT_EQ(PSParseLong(GetParam().text), GetParam().asLong);
    EXPECT_EQ(PSParseInt64(GetParam().text), GetParam().asInt64);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, IntegerText,
    ::testing::Values(IntegerCase{"0", 0, 0}, IntegerCase{"-1", -1, -1}, IntegerCase{"42abc", 42, 42},
                      IntegerCase{"  +7", 7, 7}, IntegerCase{"", 0, 0}, IntegerCase{"x12", 0, 0},
                      IntegerCase{"-2147483648", -2147483647 - 1, -2147483648LL},
                      IntegerCase{"2147483648", 2147483647, 2147483648LL},
                      IntegerCase{"99999999999999999999999", 2147483647, 9223372036854775807LL},
                      IntegerCase{"-99999999999999999999999", -2147483647 - 1, -9223372036854775807LL - 1}));

TEST(IntegerText, UnsignedLongsAboveTwoToThe31AreWrittenNegative)
{
    EXPECT_EQ(PSFormatULong(4294967295u), "-1");
    EXPECT_EQ(PSFormatULong(2147483648u), "-2147483648");
    EXPECT_EQ(PSFormatULong(2147483647u), "2147483647");
    EXPECT_EQ(PSFormatLong(-5), "-5");
    EXPECT_EQ(PSFormatInt64(-100000000000LL), "-100000000000");
}

TEST(BoolText, NonZeroIsTrue)
{
    EXPECT_EQ(PSFormatBool(true), "1");
    EXPECT_EQ(PSFormatBool(false), "0");
    EXPECT_TRUE(PSParseBool("1"));
    EXPECT_TRUE(PSParseBool("-3"));
    EXPECT_FALSE(PSParseBool("0"));
    EXPECT_FALSE(PSParseBool("true"));
    EXPECT_FALSE(PSParseBool(""));
}

TEST(GuidText, RegistryFormAndZeroForAnythingElse)
{
    const GUID guid = {0xBD40C5F0, 0xDD12, 0x49E6, {0x93, 0xB4, 0x55, 0x3F, 0x02, 0x5E, 0x4A, 0xE1}};
    EXPECT_EQ(PSFormatGuid(guid), "{BD40C5F0-DD12-49E6-93B4-553F025E4AE1}");
    EXPECT_EQ(PSFormatGuid(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(PSParseGuid("{BD40C5F0-DD12-49E6-93B4-553F025E4AE1}"), guid);
    EXPECT_EQ(PSParseGuid("{bd40c5f0-dd12-49e6-93b4-553f025e4ae1}"), guid);
    EXPECT_EQ(PSParseGuid("BD40C5F0"), GUID_NULL);
    EXPECT_EQ(PSParseGuid(""), GUID_NULL);
}

TEST(WideText, ConvertsThroughTheThreadCodePage)
{
    EXPECT_EQ(PSFormatWide(u"K\u00f6ln \u6771\u4eac"), "K\xc3\xb6ln \xe6\x9d\xb1\xe4\xba\xac");
    EXPECT_EQ(PSParseWide("K\xc3\xb6ln"), u"K\u00f6ln");
    EXPECT_EQ(PSParseWide(""), u"");
}

struct LongVectorCase {
    const char* text;
    std::vector<LONG> values;
    LONG result;
};

void PrintTo(const LongVectorCase& c, std::ostream* os)
{
    PrintSafeName(c.text, os);
}

class LongVectorText : public ::testing::TestWithParam<LongVectorCase> {};

TEST_P(LongVectorText, SplitsUpToTheFirstEmptyPiece)
{
    std::vector<LONG> values{99, 98};
    EXPECT_EQ(PSParseLongVector(GetParam().text, &values), GetParam().result);
    EXPECT_EQ(values, GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(Forms, LongVectorText,
                         ::testing::Values(LongVectorCase{"5;x;7;", {5, 0, 7}, 0}, LongVectorCase{"1;;2;", {1}, 0},
                                           LongVectorCase{"", {}, 1}, LongVectorCase{"100;200;", {100, 200}, 0},
                                           LongVectorCase{"3;4", {3, 4}, 0}, LongVectorCase{";5;", {}, 0}));

TEST(LongVectorText, WritesEveryElementFollowedBySemicolon)
{
    EXPECT_EQ(PSFormatLongVector({100, 200}), "100;200;");
    EXPECT_EQ(PSFormatLongVector({}), "");
    EXPECT_EQ(PSFormatInt64Vector({-1, 10000000000LL}), "-1;10000000000;");
    std::vector<LONGLONG> values;
    EXPECT_EQ(PSParseInt64Vector("10000000000;-1;", &values), 0);
    EXPECT_EQ(values, (std::vector<LONGLONG>{10000000000LL, -1}));
    EXPECT_EQ(PSParseInt64Vector("", &values), 1);
    EXPECT_TRUE(values.empty());
}

struct StringListCase {
    const char* text;
    std::vector<std::string> items;
    LONG result;
};

void PrintTo(const StringListCase& c, std::ostream* os)
{
    PrintSafeName(c.text, os);
}

class StringListText : public ::testing::TestWithParam<StringListCase> {};

TEST_P(StringListText, TakesPiecesThatEndWithTheSeparator)
{
    CPSVectorOfStrings list(";A_Z");
    list.Items() = {"old"};
    EXPECT_EQ(list.FromText(GetParam().text), GetParam().result);
    EXPECT_EQ(list.Items(), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, StringListText,
    ::testing::Values(StringListCase{"", {}, 1}, StringListCase{"no separator", {}, 1},
                      StringListCase{"v0000X;A_Z", {"v0000X"}, 0},
                      StringListCase{"a;A_Zb;A_Zdropped", {"a", "b"}, 0}, StringListCase{";A_Z;A_Z", {"", ""}, 0},
                      StringListCase{"a;b;A_Z", {"a;b"}, 0}));

TEST(StringListText, WritesEveryItemFollowedByTheSeparator)
{
    CPSVectorOfStrings list(";A_Z");
    EXPECT_EQ(list.ToText(), "");
    list.Items() = {"v0000X", "v0001Y"};
    EXPECT_EQ(list.ToText(), "v0000X;A_Zv0001Y;A_Z");
}

struct ByteBufferCase {
    std::vector<BYTE> bytes;
    const char* text;
};

void PrintTo(const ByteBufferCase& c, std::ostream* os)
{
    PrintSafeName(c.text, os);
}

class ByteBufferText : public ::testing::TestWithParam<ByteBufferCase> {};

TEST_P(ByteBufferText, EncodesLowestSixBitsFirst)
{
    CPSByteBuffer buffer;
    ASSERT_EQ(buffer.SetData(GetParam().bytes.data(), static_cast<LONG>(GetParam().bytes.size())), S_OK);
    EXPECT_EQ(buffer.ToText(), GetParam().text);
}

TEST_P(ByteBufferText, DecodesItsOwnText)
{
    CPSByteBuffer buffer;
    EXPECT_EQ(buffer.FromText(GetParam().text), GetParam().bytes.empty() ? S_FALSE : S_OK);
    EXPECT_EQ(buffer.GetData(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Forms, ByteBufferText,
                         ::testing::Values(ByteBufferCase{{0x01, 0x02, 0x03}, "0000000338G0"},
                                           ByteBufferCase{{}, "00000000"}, ByteBufferCase{{0xFF}, "0000000100m|"},
                                           ByteBufferCase{{0xFF, 0xFF, 0xFF, 0x00}, "00000004||||0000"},
                                           ByteBufferCase{{0x00, 0x00, 0x3F}, "00000003|000"},
                                           ByteBufferCase{{0x10, 0x20}, "000000020024"}));

struct BrokenBufferCase {
    const char* text;
    HRESULT result;
    std::vector<BYTE> bytes;
};

void PrintTo(const BrokenBufferCase& c, std::ostream* os)
{
    PrintSafeName(c.text, os);
}

class BrokenByteBufferText : public ::testing::TestWithParam<BrokenBufferCase> {};

TEST_P(BrokenByteBufferText, GivesTheDecodingResult)
{
    CPSByteBuffer buffer;
    const BYTE old[] = {9, 9};
    buffer.SetData(old, 2);
    EXPECT_EQ(buffer.FromText(GetParam().text), GetParam().result);
    EXPECT_EQ(buffer.GetData(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Broken, BrokenByteBufferText,
    ::testing::Values(BrokenBufferCase{"0000000", E_FAIL, {}}, BrokenBufferCase{"", E_FAIL, {}},
                      // Fewer characters than announced: the rest stays zero.
                      BrokenBufferCase{"0000000538G0", S_OK, {1, 2, 3, 0, 0}},
                      BrokenBufferCase{"0000000538", S_OK, {0, 2, 3, 0, 0}},
                      // More characters than announced: the length wins.
                      BrokenBufferCase{"0000000138G038G0", S_OK, {1}},
                      BrokenBufferCase{"-0000001AAAA", E_OUTOFMEMORY, {}},
                      BrokenBufferCase{"xxxxxxxx38G0", S_FALSE, {}},
                      // A character outside the alphabet counts as 64.
                      BrokenBufferCase{"00000003!000", S_OK, {0, 0, 0x40}}));

TEST(ByteBuffer, RefusesLengthsTheTextCannotHold)
{
    CPSByteBuffer buffer;
    BYTE byte = 0;
    EXPECT_EQ(buffer.SetData(&byte, -1), E_INVALIDARG);
    EXPECT_EQ(buffer.SetData(&byte, CPSByteBuffer::kMaxLength + 1), E_INVALIDARG);
    EXPECT_EQ(buffer.SetData(nullptr, 1), E_POINTER);
    EXPECT_EQ(buffer.SetData(nullptr, 0), S_OK);
    EXPECT_EQ(buffer.GetLength(), 0);
}

} // namespace
