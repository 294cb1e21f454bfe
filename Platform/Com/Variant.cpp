#include "Platform/Com/Variant.h"

#include "Platform/Com/Dispatch.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsKnownBaseType(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

bool IsValidType(VARTYPE vt)
{
    if (vt & VT_BYREF) {
        const VARTYPE base = static_cast<VARTYPE>(vt & ~VT_BYREF);
        return base != VT_EMPTY && base != VT_NULL && IsKnownBaseType(base);
    }
    // A bare VT_VARIANT only exists by reference.
    return vt != VT_VARIANT && IsKnownBaseType(vt);
}

// A scalar read out of a variant, before it is narrowed to the target type.
struct Scalar {
    enum class Kind { Signed, Unsigned, Floating, Boolean, Text, Empty };
    Kind kind = Kind::Empty;
    LONGLONG s = 0;
    ULONGLONG u = 0;
    double f = 0;
    bool b = false;
    std::u16string text;
};

HRESULT ReadScalar(const VARIANT& v, Scalar* out)
{
    using K = Scalar::Kind;
    switch (v.vt) {
    case VT_EMPTY: out->kind = K::Empty; return S_OK;
    case VT_I1: out->kind = K::Signed; out->s = v.cVal; return S_OK;
    case VT_I2: out->kind = K::Signed; out->s = v.iVal; return S_OK;
    case VT_I4: out->kind = K::Signed; out->s = v.lVal; return S_OK;
    case VT_INT: out->kind = K::Signed; out->s = v.intVal; return S_OK;
    case VT_I8: out->kind = K::Signed; out->s = v.llVal; return S_OK;
    case VT_UI1: out->kind = K::Unsigned; out->u = v.bVal; return S_OK;
    case VT_UI2: out->kind = K::Unsigned; out->u = v.uiVal; return S_OK;
    case VT_UI4: out->kind = K::Unsigned; out->u = v.ulVal; return S_OK;
    case VT_UINT: out->kind = K::Unsigned; out->u = v.uintVal; return S_OK;
    case VT_UI8: out->kind = K::Unsigned; out->u = v.ullVal; return S_OK;
    case VT_R4: out->kind = K::Floating; out->f = v.fltVal; return S_OK;
    case VT_R8: out->kind = K::Floating; out->f = v.dblVal; return S_OK;
    case VT_BOOL: out->kind = K::Boolean; out->b = v.boolVal != VARIANT_FALSE; return S_OK;
    case VT_BSTR:
        out->kind = K::Text;
        if (v.bstrVal)
            out->text.assign(v.bstrVal, SysStringLen(v.bstrVal));
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

std::string FormatNumber(const Scalar& s, VARTYPE sourceType, USHORT flags)
{
    using K = Scalar::Kind;
    char buffer[64] = {};
    switch (s.kind) {
    case K::Empty: return {};
    case K::Signed: std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(s.s)); break;
    case K::Unsigned: std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(s.u)); break;
    case K::Floating:
        // Single precision shows the digits it holds, not the double's.
        std::snprintf(buffer, sizeof buffer, sourceType == VT_R4 ? "%.7G" : "%.15G", s.f);
        break;
    case K::Boolean:
        if (flags & VARIANT_ALPHABOOL)
            return s.b ? "True" : "False";
        return s.b ? "-1" : "0";
    case K::Text: break;
    }
    return buffer;
}

std::string TrimmedAscii(const std::u16string& text, bool* ascii)
{
    std::string narrow;
    *ascii = true;
    for (char16_t c : text) {
        if (c >= 0x80 || c == 0) {
            *ascii = false;
            return {};
        }
        narrow.push_back(static_cast<char>(c));
    }
    const auto first = narrow.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = narrow.find_last_not_of(" \t");
    return narrow.substr(first, last - first + 1);
}

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return i == a.size() && !b[i];
}

// Decimal text to a number: integers stay exact, anything else goes through
// double. "True" / "False" are accepted for booleans only.
HRESULT ParseText(const std::u16string& text, VARTYPE target, Scalar* out)
{
    using K = Scalar::Kind;
    bool ascii = false;
    const std::string t = TrimmedAscii(text, &ascii);
    if (!ascii || t.empty())
        return DISP_E_TYPEMISMATCH;
    if (target == VT_BOOL) {
        if (EqualsIgnoringCase(t, "true") || EqualsIgnoringCase(t, "false")) {
            out->kind = K::Boolean;
            out->b = EqualsIgnoringCase(t, "true");
            return S_OK;
        }
    }
    const bool integral = t.find_first_not_of("+-0123456789") == std::string::npos;
    // strtod would also take "inf", "nan" and hex forms; those are not numbers here.
    if (!integral && t.find_first_not_of("+-.0123456789eE") != std::string::npos)
        return DISP_E_TYPEMISMATCH;
    char* end = nullptr;
    errno = 0;
    if (integral && t[0] != '-') {
        out->kind = K::Unsigned;
        out->u = std::strtoull(t.c_str(), &end, 10);
    } else if (integral) {
        out->kind = K::Signed;
        out->s = std::strtoll(t.c_str(), &end, 10);
    } else {
        out->kind = K::Floating;
        out->f = std::strtod(t.c_str(), &end);
    }
    if (!end || *end != '\0' || end == t.c_str())
        return DISP_E_TYPEMISMATCH;
    if (errno == ERANGE)
        return DISP_E_OVERFLOW;
    return S_OK;
}

template <class T>
HRESULT NarrowInteger(const Scalar& s, T* out)
{
    using K = Scalar::Kind;
    constexpr long double lo = static_cast<long double>(std::numeric_limits<T>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<T>::max());
    switch (s.kind) {
    case K::Empty: *out = 0; return S_OK;
    case K::Boolean:
        // True is all bits set, also for unsigned targets.
        *out = s.b ? static_cast<T>(-1) : T{0};
        return S_OK;
    case K::Signed:
        if (static_cast<long double>(s.s) < lo || static_cast<long double>(s.s) > hi)
            return DISP_E_OVERFLOW;
        *out = static_cast<T>(s.s);
        return S_OK;
    case K::Unsigned:
        if (static_cast<long double>(s.u) > hi)
            return DISP_E_OVERFLOW;
        *out = static_cast<T>(s.u);
        return S_OK;
    case K::Floating: {
        // Half-way values round to even, as automation does.
        const long double rounded = std::nearbyint(static_cast<long double>(s.f));
        if (!std::isfinite(rounded) || rounded < lo || rounded > hi)
            return DISP_E_OVERFLOW;
        *out = static_cast<T>(rounded);
        return S_OK;
    }
    case K::Text: break;
    }
    return DISP_E_TYPEMISMATCH;
}

double AsDouble(const Scalar& s)
{
    using K = Scalar::Kind;
    switch (s.kind) {
    case K::Signed: return static_cast<double>(s.s);
    case K::Unsigned: return static_cast<double>(s.u);
    case K::Floating: return s.f;
    case K::Boolean: return s.b ? -1.0 : 0.0;
    default: return 0.0;
    }
}

bool AsBool(const Scalar& s)
{
    using K = Scalar::Kind;
    switch (s.kind) {
    case K::Signed: return s.s != 0;
    case K::Unsigned: return s.u != 0;
    case K::Floating: return s.f != 0.0;
    case K::Boolean: return s.b;
    default: return false;
    }
}

HRESULT StoreScalar(const Scalar& s, VARTYPE sourceType, USHORT flags, VARTYPE target, VARIANT* out)
{
    out->vt = target;
    switch (target) {
    case VT_EMPTY: return S_OK;
    case VT_I1: return NarrowInteger(s, &out->cVal);
    case VT_I2: return NarrowInteger(s, &out->iVal);
    case VT_I4: return NarrowInteger(s, &out->lVal);
    case VT_INT: return NarrowInteger(s, &out->intVal);
    case VT_I8: return NarrowInteger(s, &out->llVal);
    case VT_UI1: return NarrowInteger(s, &out->bVal);
    case VT_UI2: return NarrowInteger(s, &out->uiVal);
    case VT_UI4: return NarrowInteger(s, &out->ulVal);
    case VT_UINT: return NarrowInteger(s, &out->uintVal);
    case VT_UI8: return NarrowInteger(s, &out->ullVal);
    case VT_R8: out->dblVal = AsDouble(s); return S_OK;
    case VT_R4: {
        const double d = AsDouble(s);
        if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
            return DISP_E_OVERFLOW;
        out->fltVal = static_cast<FLOAT>(d);
        return S_OK;
    }
    case VT_BOOL: out->boolVal = AsBool(s) ? VARIANT_TRUE : VARIANT_FALSE; return S_OK;
    case VT_BSTR: {
        const std::string text = FormatNumber(s, sourceType, flags);
        std::u16string wide(text.begin(), text.end());
        out->bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        return out->bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    default: return DISP_E_TYPEMISMATCH;
    }
}

} // namespace

extern "C" {

void VariantInit(VARIANTARG* pvarg)
{
    if (!pvarg)
        return;
    pvarg->vt = VT_EMPTY;
    pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
}

HRESULT VariantClear(VARIANTARG* pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    if (!IsValidType(pvarg->vt))
        return DISP_E_BADVARTYPE;
    switch (pvarg->vt) {
    case VT_BSTR: SysFreeString(pvarg->bstrVal); break;
    case VT_UNKNOWN:
        if (pvarg->punkVal)
            pvarg->punkVal->Release();
        break;
    case VT_DISPATCH:
        if (pvarg->pdispVal)
            pvarg->pdispVal->Release();
        break;
    default: break;
    }
    VariantInit(pvarg);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc)
{
    if (!pvargDest || !pvargSrc)
        return E_INVALIDARG;
    if (pvargDest == pvargSrc)
        return S_OK;
    if (!IsValidType(pvargSrc->vt))
        return DISP_E_BADVARTYPE;
    VARIANT copy = *pvargSrc;
    if (copy.vt == VT_BSTR && copy.bstrVal) {
        copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
        if (!copy.bstrVal)
            return E_OUTOFMEMORY;
    } else if (copy.vt == VT_UNKNOWN && copy.punkVal) {
        copy.punkVal->AddRef();
    } else if (copy.vt == VT_DISPATCH && copy.pdispVal) {
        copy.pdispVal->AddRef();
    }
    const HRESULT hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *pvargDest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt)
{
    if (!pvargDest || !pvarSrc)
        return E_INVALIDARG;
    if (!IsValidType(pvarSrc->vt) || (vt != VT_EMPTY && !IsValidType(vt)))
        return DISP_E_BADVARTYPE;
    if (pvarSrc->vt == vt)
        return VariantCopy(pvargDest, pvarSrc);

    Scalar value;
    HRESULT hr = ReadScalar(*pvarSrc, &value);
    if (SUCCEEDED(hr) && value.kind == Scalar::Kind::Text && vt != VT_EMPTY) {
        if (vt == VT_BSTR)
            hr = DISP_E_TYPEMISMATCH;
        else
            hr = ParseText(value.text, vt, &value);
    }
    if (FAILED(hr))
        return hr;

    // Built aside, so the source may also be the destination.
    VARIANT result;
    VariantInit(&result);
    hr = StoreScalar(value, pvarSrc->vt, wFlags, vt, &result);
    if (FAILED(hr))
        return hr;
    hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *pvargDest = result;
    return S_OK;
}

} // extern "C"
