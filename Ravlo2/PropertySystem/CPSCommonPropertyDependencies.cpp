/*
 * Passes a change to one optional sink and links dependent objects to the controller they follow.
 */
#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"

#include "Ravlo2/PropertySystem/CPSDOM.h"

HRESULT CPSCommonPropertyDependenciesOnChange::OnChange(CPSDOM*, LONG reserved)
{
    // Notify passes 0, so this default answers S_OK.
    return reserved;
}

HRESULT CPSCommonPropertyDependencies::Notify(CPSDOM* changed)
{
    if (!m_pSink)
        return S_FALSE;
    if (!changed)
        return E_POINTER;
    return m_pSink->OnChange(changed, 0);
}

HRESULT AddDependent(CPSCommonPropertyDependencies* controller, CPSDOM* dependent)
{
    if (!dependent)
        return E_POINTER;
    CPSCommonPropertyDependencies* part = dependent->AsDependencies();
    if (!part || !controller)
        return E_INVALIDARG;
    // Set only after both checks, so a refused dependent stays unchanged.
    part->m_bIndependent = false;
    controller->m_vDependents.push_back(dependent);
    return S_OK;
}
