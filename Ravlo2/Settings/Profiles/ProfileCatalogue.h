#pragma once
// Builders of the built-in profile lists. Each empties the vector, appends
// its profiles (the vector owns them) and answers S_OK, or E_OUTOFMEMORY at
// the first profile or codec settings object it cannot obtain, the profiles
// appended before staying.

#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"

#include "Platform/Win32/HResult.h"

// Five three-profile sets (PSP, Mobile, iPod, AVI Home, AVI HD), then the 31
// default profiles; the Mobile set is chosen.
HRESULT BuildAviCatalogue(CPSPropertiesVectorImpl& profiles);
// The single device profiles, the first chosen, then the 31 default profiles.
HRESULT BuildDeviceCatalogue(CPSPropertiesVectorImpl& profiles);
HRESULT Build3GPPProfiles(CPSPropertiesVectorImpl& profiles);
HRESULT BuildMpeg1SystemProfile(CPSPropertiesVectorImpl& profiles);
HRESULT BuildMpeg2ProgramProfile(CPSPropertiesVectorImpl& profiles);

// Appends the 31 default profiles, without emptying the vector.
HRESULT AppendDefaultProfiles(CPSPropertiesVectorImpl& profiles);
// Appends the five three-profile sets in catalogue order.
HRESULT AppendThreeProfilesSets(CPSPropertiesVectorImpl& profiles);
// Appends the seven device profiles in catalogue order.
HRESULT AppendDeviceProfiles(CPSPropertiesVectorImpl& profiles);
