#pragma once
// The conversion profiles the program offers by name: the engine's built-in
// catalogue, built here with the settings library, and the devices whose
// profiles the server's sample-profile object builds.

#include "Platform/Win32/WinTypes.h"

#include <string>
#include <vector>

struct ProfileChoice {
    std::string name;
    // The profile's text for a catalogue profile; empty for a device of the
    // sample-profile object, whose text the object makes.
    std::string xml;
    // The device type of CreateSampleProfile, 0 for a catalogue profile.
    ULONG sampleType = 0;
};

class ProfileChoices {
public:
    // Builds the catalogue, whose default profiles take their texts from the
    // program's string table; E_OUTOFMEMORY when a catalogue cannot be
    // built, E_FAIL when a profile's text cannot be written.
    HRESULT Load();

    const std::vector<ProfileChoice>& All() const { return m_choices; }
    // By name, without regard to case; null when there is none.
    const ProfileChoice* Find(const std::string& name) const;

private:
    std::vector<ProfileChoice> m_choices;
};

// The choice's profile text; a device's is made by a new sample-profile
// object, a failure of which is returned.
HRESULT ProfileText(const ProfileChoice& choice, std::string* xml);

// The container's name and the file extension a profile text sets.
struct ProfileFormat {
    std::string container;
    std::string extension;
};
// E_FAIL, or the reader's failure, for text that is not a profile.
HRESULT ReadProfileFormat(const std::string& xml, ProfileFormat* format);
