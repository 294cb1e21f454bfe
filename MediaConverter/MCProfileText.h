#pragma once
// Profiles as a host hands them to the server's objects: the XML text of a
// profile object.

#include "Platform/Win32/HResult.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfile.h"

#include <memory>
#include <string>

// Registers every persistable class, since a profile or job read from text
// may name any of them; E_OUTOFMEMORY or E_FAIL when registering throws.
HRESULT MCRegisterProfileClasses() noexcept;
// The profile the text holds into *profile, which is left as it was on any
// failure: E_INVALIDARG for text of another object, else the reader's
// failure.
HRESULT MCLoadProfile(const std::string& text, std::unique_ptr<CRavloBEProfile>* profile);
