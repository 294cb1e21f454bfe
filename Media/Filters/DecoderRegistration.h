#pragma once
// Built-in decoder classes of the platform: entered in the COM class table
// and in the filter mapper (merit and accepted input types) in one step.

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Mapper/FilterRegistration.h"

#include <initializer_list>

namespace Media {

bool RegisterBuiltinDecoder(REFCLSID clsid, const char16_t* name, DWORD merit,
                            std::initializer_list<RAVLO_FILTER_PIN_TYPE> inputs, PFN_CreateBuiltinInstance create);

} // namespace Media
