#include "Ravlo2/Settings/CodecListSettingsBase.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"

CCodecListSettingsBase::CCodecListSettingsBase() : CPSCommonPropertyInfoImpl(S_OK, S_OK)
{
    bDirectStream.value = false;
    bDirectStream.defValue = false;
    bDirectStream.lType = 3;
    bDirectStream.SetInfo("Direct stream", "Accept the input stream without conversion.", 25880, 25881, true, true);
}

CPSDOM* CCodecListSettingsBase::GetItem(ULONG index)
{
    CPSAutoLock guard(m_lock);
    return vEncoders.GetItem(index);
}

ULONG CCodecListSettingsBase::GetCount()
{
    CPSAutoLock guard(m_lock);
    return vEncoders.GetCount();
}

LONG CCodecListSettingsBase::GetDefaultIndex()
{
    CPSAutoLock guard(m_lock);
    return vEncoders.GetDefaultIndex();
}

LONG CCodecListSettingsBase::GetChoice()
{
    CPSAutoLock guard(m_lock);
    return vEncoders.GetChoice();
}

HRESULT CCodecListSettingsBase::SetChoice(LONG index)
{
    CPSAutoLock guard(m_lock);
    return vEncoders.SetChoice(index);
}

HRESULT CCodecListSettingsBase::SetItemVisible(const char* name, bool visible, LONG mode)
{
    CPSAutoLock guard(m_lock);
    return vEncoders.SetItemVisible(name, visible, mode);
}

HRESULT CCodecListSettingsBase::SetItemChangeable(const char* name, bool changeable, LONG mode)
{
    CPSAutoLock guard(m_lock);
    return vEncoders.SetItemChangeable(name, changeable, mode);
}

LONG CCodecListSettingsBase::AppendCodec(const char* className, HRESULT* failure)
{
    CPSDOM* codec = CPSClassRegistry::CreateObjectByClassName(className);
    if (!codec) {
        *failure = E_OUTOFMEMORY;
        return -1;
    }
    const HRESULT hr = vEncoders.AddItem(codec);
    if (FAILED(hr)) {
        // On E_OUTOFMEMORY the vector has destroyed the object already.
        if (hr != E_OUTOFMEMORY)
            delete codec;
        *failure = E_FAIL;
        return -1;
    }
    return static_cast<LONG>(vEncoders.GetCount()) - 1;
}

CPSDOM* CCodecListSettingsBase::FindItem(const char* name, LONG n, LONG mode)
{
    if (!name)
        return nullptr;
    CPSAutoLock guard(m_lock);
    if (CPSDOM* found = vEncoders.FindItem(name, n, mode))
        return found;
    if (mode == PSFIND_BY_NAME)
        return nullptr;
    HRESULT failure = S_OK;
    const LONG index = AppendCodec(name, &failure);
    return index < 0 ? nullptr : vEncoders.GetItem(static_cast<ULONG>(index));
}

HRESULT CCodecListSettingsBase::SelectItem(const char* name, LONG n, LONG mode)
{
    if (!name)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    if (SUCCEEDED(vEncoders.SelectItem(name, n, mode)))
        return S_OK;
    HRESULT failure = S_OK;
    const LONG index = AppendCodec(name, &failure);
    if (index < 0)
        return failure;
    return vEncoders.SetChoice(index);
}

HRESULT CCodecListSettingsBase::RemoveAll()
{
    CPSAutoLock guard(m_lock);
    return vEncoders.RemoveAll();
}

HRESULT CCodecListSettingsBase::RemoveAt(ULONG index)
{
    CPSAutoLock guard(m_lock);
    return vEncoders.RemoveAt(index);
}

void CCodecListSettingsBase::AssignCodecList(CCodecListSettingsBase& other)
{
    CopyInfo(other);
    bDirectStream = other.bDirectStream;
    vEncoders.RemoveAll();
    vEncoders.Assign(other.vEncoders);
}
