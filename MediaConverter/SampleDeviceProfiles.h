#pragma once
// The device profiles of the sample-profile object: Nintendo Wii, ZUNE,
// X-Box and Flash Video, each built afresh.

#include "Ravlo2/Settings/Profiles/CRavloBEProfile.h"

#include <memory>

// Whether CreateSampleProfile builds a profile for the type.
bool IsBuiltSampleProfileType(ULONG type);
// The profile of a built type; E_OUTOFMEMORY when it or a codec's settings
// cannot be made, E_INVALIDARG for a type that is not built.
HRESULT BuildSampleProfile(ULONG type, std::unique_ptr<CRavloBEProfile>* profile);
