#pragma once
// VARIANT: the tagged value of automation calls. The layout is the 64-bit
// platform's: the type tag and three reserved words, then an 8-byte-aligned
// union sized by its widest member (a pair of pointers), 24 bytes in all.

#include "Platform/Com/Bstr.h"
#include "Platform/Com/ComErrors.h"
#include "Platform/Com/Unknown.h"

#include <cstddef>

struct IDispatch;

using VARTYPE = USHORT;
using VARIANT_BOOL = SHORT;
using SCODE = LONG;
using FLOAT = float;
using DOUBLE = double;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_BYREF = 0x4000,
};

// VariantChangeType flags.
constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
constexpr USHORT VARIANT_ALPHABOOL = 0x02;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        PVOID byref;
        LONG* plVal;
        BSTR* pbstrVal;
        VARIANT* pvarVal;
        // Widest member: a record pointer and its type description.
        PVOID brecord[2];
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

static_assert(sizeof(VARIANT) == 24);
static_assert(offsetof(VARIANT, lVal) == 8);

extern "C" {
void VariantInit(VARIANTARG* pvarg);
// Frees what the variant owns (BSTR, interface reference) and leaves VT_EMPTY.
HRESULT VariantClear(VARIANTARG* pvarg);
// Deep copy: BSTRs are duplicated, interfaces AddRef'd; pvargDest is cleared first.
HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// Converts between VT_EMPTY, the integer types, VT_R4, VT_R8, VT_BOOL and
// VT_BSTR. Numbers become decimal text ("-12", "2.5"); VT_BOOL becomes "-1" /
// "0", or "True" / "False" with VARIANT_ALPHABOOL. Text converts to numbers
// when it is a decimal number that fits (DISP_E_OVERFLOW when it does not,
// DISP_E_TYPEMISMATCH when it is not a number). Floating values round half
// to even on the way to integers. Source and destination may be the same.
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt);
}
