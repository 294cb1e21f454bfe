#pragma once
// Root of every persistable object. It holds no data; the XML layer walks
// the property maps it hands out, and the "As" operations expose the other
// base parts of the same object (or null when the class has no such part).

#include "Platform/Win32/WinTypes.h"

#include <string>

class CPSPropertyMap;
class CPSPropertiesVector;
class CPSStaticListBase;
class CPSCommonPropertyInfo;
class CPSCommonPropertyDependencies;

class CPSDOM {
public:
    virtual ~CPSDOM() = default;
    virtual std::string GetClassName() = 0;
    virtual CPSPropertyMap* GetReadPropertyMap() = 0;
    virtual CPSPropertyMap* GetWritePropertyMap() = 0;
    virtual CPSPropertiesVector* AsPropertiesVector() { return nullptr; }
    virtual CPSStaticListBase* AsStaticList() { return nullptr; }
    virtual CPSCommonPropertyInfo* AsPropertyInfo() { return nullptr; }
    virtual LONG GetPropertyKind() { return -1; }
    virtual CPSCommonPropertyDependencies* AsDependencies() { return nullptr; }
};

// Values of GetPropertyKind.
constexpr LONG PSKIND_OBJECT = -1;
constexpr LONG PSKIND_VALUE = 0;
constexpr LONG PSKIND_LONG_LIST = 1;
constexpr LONG PSKIND_ENUMERATION = 2;
constexpr LONG PSKIND_ENUM_ENTRY = 3;
constexpr LONG PSKIND_SETTINGS = 4;
constexpr LONG PSKIND_SETTINGS_WITH_ENCODERS = 5;
constexpr LONG PSKIND_PICTURE = 6;
