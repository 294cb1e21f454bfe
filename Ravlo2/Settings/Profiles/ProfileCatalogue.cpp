/*
 * Each builder empties the vector first, so repeated calls do not pile up profiles, and sets the
 * chosen index only after the append it points into has succeeded.
 */
#include "Ravlo2/Settings/Profiles/ProfileCatalogue.h"

HRESULT BuildAviCatalogue(CPSPropertiesVectorImpl& profiles)
{
    profiles.RemoveAll();
    HRESULT hr = AppendThreeProfilesSets(profiles);
    if (SUCCEEDED(hr))
        hr = AppendDefaultProfiles(profiles);
    if (SUCCEEDED(hr))
        profiles.SetChoice(1);
    return hr;
}

HRESULT BuildDeviceCatalogue(CPSPropertiesVectorImpl& profiles)
{
    profiles.RemoveAll();
    HRESULT hr = AppendDeviceProfiles(profiles);
    if (FAILED(hr))
        return hr;
    profiles.SetChoice(0);
    return AppendDefaultProfiles(profiles);
}
