#pragma once
// The FLV encoder's class and its private interface, shared by the module
// and its callers.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_Zrv5FlvEncoder = {
    0xBF496285, 0x29A0, 0x4F8F, {0x81, 0xDC, 0xA5, 0x40, 0xA8, 0xA5, 0xE3, 0xCD}};
inline constexpr IID IID_IFlvEncoderConfig = {
    0xBF496285, 0x29A0, 0x4F8F, {0x81, 0xDC, 0xA5, 0x40, 0xA8, 0xA5, 0xE3, 0xC0}};

struct IFlvEncoderConfig : IUnknown {
    // The whole configuration as the XML text of a ZRV5x2FLVEncoderDoc (a
    // BSTR, or any NUL-terminated wide text). E_POINTER without text,
    // E_INVALIDARG for text that is no such document or asks for what the
    // encoder cannot do, VFW_E_WRONG_STATE unless stopped.
    STDMETHOD(SetSettingsText)(LPCWSTR text) PURE;

protected:
    ~IFlvEncoderConfig() = default;
};
