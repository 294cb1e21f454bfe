#pragma once
// Classes served by the small modules that the filter catalogue tests load.
// None of them is a catalogue class, and no module lists them for the
// platform's class table, so COM cannot create them.

#include "Platform/Win32/WinTypes.h"

namespace cataloguetest {

// A plain filter whose objects keep the module from unloading.
inline constexpr CLSID CLSID_Filter = {0x5E1A9C40, 0x2B7D, 0x4F13, {0x8A, 0x61, 0x0C, 0x3E, 0x94, 0x27, 0xB1, 0x01}};
// A second class of the same module.
inline constexpr CLSID CLSID_SecondFilter = {
    0x5E1A9C40, 0x2B7D, 0x4F13, {0x8A, 0x61, 0x0C, 0x3E, 0x94, 0x27, 0xB1, 0x02}};
// Its factory fails with FactoryFailure.
inline constexpr CLSID CLSID_FailingFactory = {
    0x5E1A9C40, 0x2B7D, 0x4F13, {0x8A, 0x61, 0x0C, 0x3E, 0x94, 0x27, 0xB1, 0x03}};
// Its factory succeeds without an object.
inline constexpr CLSID CLSID_NoObject = {0x5E1A9C40, 0x2B7D, 0x4F13, {0x8A, 0x61, 0x0C, 0x3E, 0x94, 0x27, 0xB1, 0x04}};
// Its factory answers S_FALSE with an object.
inline constexpr CLSID CLSID_QuietSuccess = {
    0x5E1A9C40, 0x2B7D, 0x4F13, {0x8A, 0x61, 0x0C, 0x3E, 0x94, 0x27, 0xB1, 0x05}};

inline constexpr HRESULT FactoryFailure = static_cast<HRESULT>(0x80040277);

// In bin/, with both exports.
inline constexpr char FullModule[] = "EngCatalogueTest.ax";
// In bin/, each lacking one export.
inline constexpr char NoUnloadExportModule[] = "EngCatalogueNoUnload.ax";
inline constexpr char NoClassObjectModule[] = "EngCatalogueNoClassObject.ax";
// Outside bin/, in a folder that only the library search knows.
inline constexpr char LibraryPathModule[] = "EngCatalogueLibPath.ax";

}  // namespace cataloguetest
