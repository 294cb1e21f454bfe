#include "Ravlo2/PropertySystem/CPSStaticListBaseImpl.h"

#include "Ravlo2/PropertySystem/PSListSearch.h"

CPSDOM* CPSStaticListBaseImpl::GetItem(ULONG index)
{
    return index < m_vItems.size() ? m_vItems[index] : nullptr;
}

ULONG CPSStaticListBaseImpl::GetCount()
{
    return static_cast<ULONG>(m_vItems.size());
}

HRESULT CPSStaticListBaseImpl::SetItemVisible(const char* name, bool visible, LONG mode)
{
    return PSSetItemsVisible(m_vItems, name, visible, mode);
}

HRESULT CPSStaticListBaseImpl::SetItemChangeable(const char* name, bool changeable, LONG mode)
{
    return PSSetItemsChangeable(m_vItems, name, changeable, mode);
}

CPSDOM* CPSStaticListBaseImpl::FindItem(const char* name, LONG n, LONG mode)
{
    const LONG index = PSFindItemIndex(m_vItems, name, n, mode);
    return index < 0 ? nullptr : m_vItems[static_cast<size_t>(index)];
}

HRESULT CPSStaticListBaseImpl::SelectItem(const char* name, LONG n, LONG mode)
{
    if (!name)
        return E_POINTER;
    const LONG index = PSFindItemIndex(m_vItems, name, n, mode);
    return index < 0 ? E_FAIL : SetChoice(index);
}
