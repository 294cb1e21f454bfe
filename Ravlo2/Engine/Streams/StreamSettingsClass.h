#pragma once
// The settings object a stream is given, taken as the stream's settings class.

#include "Ravlo2/PropertySystem/CPSDOM.h"

// The settings as Settings when their class name is that class's, else nullptr.
template <class Settings>
Settings* SettingsOfClass(CPSDOM* settings)
{
    return settings->GetClassName() == Settings::kClassName ? dynamic_cast<Settings*>(settings) : nullptr;
}
