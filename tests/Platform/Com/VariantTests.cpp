/*
 * Checks conversion, clearing and copying of VARIANT values. Two parameterized suites cover
 * numbers to text and text to numbers, each case giving a source, a target and the expected
 * result; single tests cover in-place conversion, refusals and ownership. Ownership shows in two
 * ways: interface pointers through a counting object, and strings through the leak check of a
 * sanitizer build. A VARIANT that owns a string has to be cleared by the test that made it.
 */
#include "Platform/Com/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <ostream>
#include <string>

namespace {

// The caller owns the returned string and frees it with VariantClear or by converting the variant
// in place.
VARIANT MakeBstr(const char16_t* text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

// Takes the length stored with the string instead of looking for a NUL, so text with embedded NULs
// is compared whole.
std::u16string TextOf(const VARIANT& v)
{
    return std::u16string(v.bstrVal, SysStringLen(v.bstrVal));
}

// Counts references so that clearing and copying can be checked.
class CountedObject final : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // Never deletes the object, which lives on the test's stack; the count starts at 1 for the
    // test itself.
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    std::atomic<ULONG> refs{1};
};

// The source variants are copied freely along with the case, which works because none of them owns
// a string or an object.
struct ToText {
    const char* name;
    VARIANT source;
    USHORT flags;
    const char16_t* expected;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of ToText. It prints
// the case name instead of the raw bytes.
void PrintTo(const ToText& value, std::ostream* os)
{
    *os << value.name;
}

// Sets the type before fill runs, so fill only has to store the matching member. Lambdas without
// captures convert to the plain function pointer.
VARIANT Make(VARTYPE vt, void (*fill)(VARIANT&))
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    fill(v);
    return v;
}

class VariantToText : public ::testing::TestWithParam<ToText> {};

TEST_P(VariantToText, GivesDecimalText)
{
    VARIANT source = GetParam().source;
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(VariantChangeType(&result, &source, GetParam().flags, VT_BSTR), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(TextOf(result), GetParam().expected);
    VariantClear(&result);
}

// The limits of each integer type show that no digit or sign is lost. The float 0.1f must give
// 0.1, although widened to double it is about 0.10000000149. True gives -1 because VARIANT_TRUE
// has that value, unless the flag asks for words.
INSTANTIATE_TEST_SUITE_P(
    Numbers, VariantToText,
    ::testing::Values(
        ToText{"I4Negative", Make(VT_I4, [](VARIANT& v) { v.lVal = -12; }), 0, u"-12"},
        ToText{"I1Min", Make(VT_I1, [](VARIANT& v) { v.cVal = -128; }), 0, u"-128"},
        ToText{"I2", Make(VT_I2, [](VARIANT& v) { v.iVal = 32767; }), 0, u"32767"},
        ToText{"UI4Max", Make(VT_UI4, [](VARIANT& v) { v.ulVal = 4294967295u; }), 0, u"4294967295"},
        ToText{"I8Min", Make(VT_I8, [](VARIANT& v) { v.llVal = LLONG_MIN; }), 0, u"-9223372036854775808"},
        ToText{"UI8Max", Make(VT_UI8, [](VARIANT& v) { v.ullVal = ULLONG_MAX; }), 0, u"18446744073709551615"},
        ToText{"R8Fraction", Make(VT_R8, [](VARIANT& v) { v.dblVal = 2.5; }), 0, u"2.5"},
        ToText{"R8Whole", Make(VT_R8, [](VARIANT& v) { v.dblVal = 3.0; }), 0, u"3"},
        ToText{"R4ShowsItsOwnDigits", Make(VT_R4, [](VARIANT& v) { v.fltVal = 0.1f; }), 0, u"0.1"},
        ToText{"BoolTrue", Make(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }), 0, u"-1"},
        ToText{"BoolFalse", Make(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_FALSE; }), 0, u"0"},
        ToText{"BoolAlpha", Make(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }), VARIANT_ALPHABOOL, u"True"},
        ToText{"EmptyIsEmptyText", Make(VT_EMPTY, [](VARIANT&) {}), 0, u""}),
    [](const ::testing::TestParamInfo<ToText>& info) { return std::string(info.param.name); });

// One text to convert; value is compared only when expected is a success code.
struct FromText {
    const char* name;
    const char16_t* text;
    VARTYPE target;
    HRESULT expected;
    LONGLONG value;
};

void PrintTo(const FromText& value, std::ostream* os)
{
    *os << value.name;
}

class VariantFromText : public ::testing::TestWithParam<FromText> {};

// Widens the result to one common type for comparison. An unlisted type gives LLONG_MIN, which no
// case expects, so it fails the test.
LONGLONG IntegerOf(const VARIANT& v)
{
    switch (v.vt) {
    case VT_I4: return v.lVal;
    case VT_UI1: return v.bVal;
    case VT_UI4: return v.ulVal;
    case VT_I8: return v.llVal;
    case VT_BOOL: return v.boolVal;
    default: return LLONG_MIN;
    }
}

TEST_P(VariantFromText, ParsesNumbersThatFit)
{
    VARIANT source = MakeBstr(GetParam().text);
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(VariantChangeType(&result, &source, 0, GetParam().target), GetParam().expected);
    if (SUCCEEDED(GetParam().expected)) {
        EXPECT_EQ(result.vt, GetParam().target);
        EXPECT_EQ(IntegerOf(result), GetParam().value);
    } else {
        EXPECT_EQ(result.vt, VT_EMPTY) << "a failed conversion leaves the destination alone";
    }
    VariantClear(&source);
    VariantClear(&result);
}

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A number out of range is an
// overflow, even 18446744073709551616, which is one more than 64 bits can hold. Text that is not a
// plain number is a type mismatch; that includes inf and the Arabic digit U+0661.
INSTANTIATE_TEST_SUITE_P(
    Text, VariantFromText,
    ::testing::Values(FromText{"Plain", u"42", VT_I4, S_OK, 42},
                      FromText{"SpacesAround", u"  -7 ", VT_I4, S_OK, -7},
                      FromText{"HalfRoundsToEvenDown", u"2.5", VT_I4, S_OK, 2},
                      FromText{"HalfRoundsToEvenUp", u"3.5", VT_I4, S_OK, 4},
                      FromText{"Exponent", u"1e3", VT_I4, S_OK, 1000},
                      FromText{"I8Max", u"9223372036854775807", VT_I8, S_OK, LLONG_MAX},
                      FromText{"TooBigForByte", u"256", VT_UI1, DISP_E_OVERFLOW, 0},
                      FromText{"NegativeUnsigned", u"-1", VT_UI4, DISP_E_OVERFLOW, 0},
                      FromText{"TooBigForI4", u"2147483648", VT_I4, DISP_E_OVERFLOW, 0},
                      FromText{"BeyondUI8", u"18446744073709551616", VT_I8, DISP_E_OVERFLOW, 0},
                      FromText{"NotANumber", u"12abc", VT_I4, DISP_E_TYPEMISMATCH, 0},
                      FromText{"Infinity", u"inf", VT_I4, DISP_E_TYPEMISMATCH, 0},
                      FromText{"Empty", u"", VT_I4, DISP_E_TYPEMISMATCH, 0},
                      FromText{"NonAscii", u"\u0661", VT_I4, DISP_E_TYPEMISMATCH, 0},
                      FromText{"BoolWord", u"True", VT_BOOL, S_OK, VARIANT_TRUE},
                      FromText{"BoolNumber", u"0", VT_BOOL, S_OK, VARIANT_FALSE}),
    [](const ::testing::TestParamInfo<FromText>& info) { return std::string(info.param.name); });

TEST(VariantChangeType, InPlaceConversionFreesTheOldText)
{
    VARIANT v = MakeBstr(u"17");
    // Source and destination are the same variant, so the text must be read before it is freed.
    // Afterwards v holds only a number and needs no clearing.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 17);
}

TEST(VariantChangeType, NumbersBetweenTypes)
{
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_R8;
    source.dblVal = 1e40;
    VARIANT result;
    VariantInit(&result);
    // The largest float is about 3.4e38, so 1e40 does not fit.
    EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_R4), DISP_E_OVERFLOW);
    source.vt = VT_BOOL;
    source.boolVal = VARIANT_TRUE;
    ASSERT_EQ(VariantChangeType(&result, &source, 0, VT_UI1), S_OK);
    // The -1 of VARIANT_TRUE becomes 255 here, whereas the text -1 is refused for an unsigned
    // target.
    EXPECT_EQ(result.bVal, 255) << "true is all bits set";
    source.vt = VT_I4;
    source.lVal = -5;
    ASSERT_EQ(VariantChangeType(&result, &source, 0, VT_R8), S_OK);
    EXPECT_EQ(result.dblVal, -5.0);
}

TEST(VariantChangeType, RefusesWhatItCannotConvert)
{
    CountedObject object;
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_UNKNOWN;
    // The pointer is borrowed without AddRef, so source must not be cleared in this test.
    source.punkVal = &object;
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
    source.vt = VT_NULL;
    EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_I4), DISP_E_TYPEMISMATCH);
    source.vt = 0x0FFF;
    // An unknown type code is reported differently from a known type that has no conversion, and
    // this holds for the source as well as the target.
    EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_I4), DISP_E_BADVARTYPE);
    source.vt = VT_I4;
    EXPECT_EQ(VariantChangeType(&result, &source, 0, 0x0FFF), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantChangeType(nullptr, &source, 0, VT_I4), E_INVALIDARG);
    EXPECT_EQ(VariantChangeType(&result, nullptr, 0, VT_I4), E_INVALIDARG);
}

TEST(VariantLifetime, ClearFreesWhatTheVariantOwns)
{
    CountedObject object;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    v.punkVal = &object;
    // This reference belongs to the variant: the count goes from 1 to 2, and VariantClear brings
    // it back to 1.
    object.AddRef();
    ASSERT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(object.refs, 1u);
    EXPECT_EQ(v.vt, VT_EMPTY);

    v = MakeBstr(u"freed");
    EXPECT_EQ(VariantClear(&v), S_OK) << "the sanitizer reports a leak if it is not";
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
    v.vt = 0x0FFF;
    EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
}

TEST(VariantLifetime, CopyDuplicatesTextAndAddsReferences)
{
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_BSTR;
    // The explicit length keeps all three characters; SysAllocString would stop at the NUL after
    // the a.
    source.bstrVal = SysAllocStringLen(u"a\0b", 3);
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    // A copy needs its own buffer, because both variants free their string when cleared.
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_EQ(TextOf(copy), std::u16string(u"a\0b", 3));

    CountedObject object;
    VARIANT unknown;
    VariantInit(&unknown);
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = &object;
    ASSERT_EQ(VariantCopy(&copy, &unknown), S_OK) << "replaces (and frees) the copied text";
    EXPECT_EQ(object.refs, 2u);
    VariantClear(&copy);
    EXPECT_EQ(object.refs, 1u);

    EXPECT_EQ(VariantCopy(&copy, &copy), S_OK);
    EXPECT_EQ(VariantCopy(nullptr, &source), E_INVALIDARG);
    VariantClear(&source);
}

} // namespace
