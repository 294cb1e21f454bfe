// Lets CoCreateInstance create the classes of the filter modules in the host
// program's folder without any registration step.

#include "Platform/DirectShow/Mapper/FilterMapper.h"

namespace {

HRESULT ProvideModuleClass(REFCLSID clsid, REFIID riid, void** ppv)
{
    return FilterMapper::Instance().CreateModuleClass(clsid, riid, ppv);
}

const bool registered = SUCCEEDED(CoRegisterClassProvider(&ProvideModuleClass));

} // namespace
