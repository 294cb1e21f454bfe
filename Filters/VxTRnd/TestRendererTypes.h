#pragma once
// The test renderer's class and its private interface, shared by the module
// and its callers.

#include "Platform/DirectShow/Interfaces/MediaTypes.h"

inline constexpr CLSID CLSID_VxTestRenderer = {
    0x42225D2E, 0xDEAF, 0x4421, {0x9D, 0x88, 0x89, 0x0B, 0xB5, 0x13, 0x14, 0xCA}};
inline constexpr IID IID_TestRendererTypes = {
    0xC7C07D69, 0xCAD5, 0x4B6A, {0xA1, 0xB9, 0x72, 0x8E, 0x54, 0xB4, 0xE6, 0x72}};

// Until a type is added the input takes anything but a byte stream; after
// that only types whose major type, subtype and format type equal one of the
// added types (GUID_NULL in an added type matches any value). Format blocks
// are not compared.
struct TestRendererTypes : IUnknown {
    // E_POINTER for NULL; E_INVALIDARG for a type without a major type or a
    // byte stream, which the input never takes.
    STDMETHOD(AddAcceptedType)(const AM_MEDIA_TYPE* pmt) PURE;

protected:
    ~TestRendererTypes() = default;
};
