#include "Ravlo2/Engine/CRavloFilterEntry.h"

CRavloFilterEntry::CRavloFilterEntry(REFCLSID clsid, const char* moduleFileName, const WCHAR* friendlyName)
    : m_clsid(clsid), m_moduleFileName(moduleFileName), m_friendlyName(friendlyName)
{
}

CLSID CRavloFilterEntry::GetCLSID()
{
    CPSAutoLock guard(m_lock);
    return m_clsid;
}

std::string CRavloFilterEntry::GetModuleFileName()
{
    CPSAutoLock guard(m_lock);
    return m_moduleFileName;
}

const WCHAR* CRavloFilterEntry::GetFriendlyName()
{
    CPSAutoLock guard(m_lock);
    return m_friendlyName.c_str();
}

HMODULE CRavloFilterEntry::GetModule()
{
    CPSAutoLock guard(m_lock);
    return m_module;
}

void CRavloFilterEntry::SetModule(HMODULE module)
{
    CPSAutoLock guard(m_lock);
    m_module = module;
}
