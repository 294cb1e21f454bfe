#pragma once
// What a filter module tells the platform about its classes. On first use the
// filter mapper loads every module of the host program's folder, calls its
// exported RavloGetFilterRegistrations, copies the table and frees the module
// again; the module is loaded for good once one of its classes is created.

#include "Platform/Win32/HResult.h"

// Merits, as the platform ranks filters for intelligent connect. Only filters
// above MERIT_DO_NOT_USE are ever inserted by Connect, Render and RenderFile.
constexpr DWORD MERIT_PREFERRED = 0x800000;
constexpr DWORD MERIT_NORMAL = 0x600000;
constexpr DWORD MERIT_UNLIKELY = 0x400000;
constexpr DWORD MERIT_DO_NOT_USE = 0x200000;
constexpr DWORD MERIT_SW_COMPRESSOR = 0x100000;
constexpr DWORD MERIT_HW_COMPRESSOR = 0x100050;

// One major type / subtype pair an input pin accepts; GUID_NULL in either
// field accepts any value there.
struct RAVLO_FILTER_PIN_TYPE {
    GUID majortype;
    GUID subtype;
};

// Where a class is listed: a filter is both a COM class and a mapper entry; a
// COM class alone (a file reader, a detector) stays out of intelligent
// connect; a mapper entry alone (a decoder object behind a wrapper) is no class
// of its own for CoCreateInstance.
enum RAVLO_CLASS_SCOPE : DWORD {
    RAVLO_SCOPE_CLASS_AND_FILTER = 0,
    RAVLO_SCOPE_CLASS_ONLY = 1,
    RAVLO_SCOPE_FILTER_ONLY = 2,
};

struct RAVLO_FILTER_REGISTRATION {
    CLSID clsid;
    LPCWSTR name;
    DWORD merit;
    ULONG cInputTypes;
    const RAVLO_FILTER_PIN_TYPE* inputTypes;
    RAVLO_CLASS_SCOPE scope = RAVLO_SCOPE_CLASS_AND_FILTER;
};

// The table belongs to the module and needs to stay valid only until the call returns
// to the mapper, which copies it.
extern "C" HRESULT RavloGetFilterRegistrations(const RAVLO_FILTER_REGISTRATION** ppTable, ULONG* pcEntries);
using PFN_RavloGetFilterRegistrations = HRESULT (*)(const RAVLO_FILTER_REGISTRATION** ppTable, ULONG* pcEntries);
inline constexpr char RavloGetFilterRegistrationsExport[] = "RavloGetFilterRegistrations";

// Which source filter opens a file, for a module that serves source filters
// (an optional export, read beside the registrations): all byte patterns must
// match the file's first bytes, or its extension one of the extensions.
struct RAVLO_BYTE_PATTERN {
    ULONGLONG offset;
    ULONG cb;
    const BYTE* value;
    // Null, or cb mask bytes.
    const BYTE* mask;
};

struct RAVLO_SOURCE_RULE {
    CLSID source;
    GUID majortype;
    GUID subtype;
    ULONG cPatterns;
    const RAVLO_BYTE_PATTERN* patterns;
    ULONG cExtensions;
    // With the dot: ".avi".
    const char* const* extensions;
};

extern "C" HRESULT RavloGetSourceRules(const RAVLO_SOURCE_RULE** ppTable, ULONG* pcEntries);
using PFN_RavloGetSourceRules = HRESULT (*)(const RAVLO_SOURCE_RULE** ppTable, ULONG* pcEntries);
inline constexpr char RavloGetSourceRulesExport[] = "RavloGetSourceRules";
