/*
 * Registers the persistable classes and reads a profile from XML text.
 */
#include "MediaConverter/MCProfileText.h"

#include "MediaConverter/MCGuardedCall.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/RegisterPersistableClasses.h"

HRESULT MCRegisterProfileClasses() noexcept
{
    return MCGuardedCall([] {
        RegisterPersistableClasses();
        return S_OK;
    });
}

HRESULT MCLoadProfile(const std::string& text, std::unique_ptr<CRavloBEProfile>* profile)
{
    CPSDOM* object = nullptr;
    const HRESULT hr = LoadFromXmlString(&object, text, CRavloBEProfile::kClassName);
    if (FAILED(hr))
        return hr;
    // Owned from here on, so an object of another class is deleted when the cast fails.
    std::unique_ptr<CPSDOM> loaded(object);
    auto* loadedProfile = dynamic_cast<CRavloBEProfile*>(loaded.get());
    if (!loadedProfile)
        return E_INVALIDARG;
    // Released only after the cast succeeded; loadedProfile is the same object, now the caller's.
    loaded.release();
    profile->reset(loadedProfile);
    return S_OK;
}
