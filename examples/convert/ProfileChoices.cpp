/*
 * Gathers the named profiles into one list and turns a choice into profile text. Load walks the
 * built-in catalogues, where ChoiceCollector takes sets apart, drops repeats and saves visible
 * profiles as XML; it then appends the devices, which carry only a type number. ProfileText copies
 * the stored XML or has a sample-profile object make it, and ReadProfileFormat loads XML back to
 * learn its container and extension. Find returns a pointer into the list, which another Load
 * makes invalid.
 */
#include "examples/convert/ProfileChoices.h"

#include "examples/convert/HostText.h"
#include "MediaConverter/IZRV5MediaConverterSampleProfile.h"
#include "MediaConverter/MediaConverterClassTable.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfilesManager.h"
#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace {

// Destination-format flag and group of each built-in catalogue: AVI (the
// three-profile sets and the default profiles), 3GPP, MPEG-1 system stream,
// MPEG-2 program stream, and the devices (with the default profiles again).
struct CatalogueKey {
    LONG type;
    LONG kind;
};
// This order is also the order of the list, and of two equal profiles the one met first stays.
constexpr CatalogueKey kCatalogues[] = {{1, 2}, {2, 1}, {16, 1}, {32, 1}, {1, 3}};

struct SampleDevice {
    const char* name;
    ULONG type;
};
// The names the sample-profile object gives its profiles.
constexpr SampleDevice kSampleDevices[] = {
    {"Nintendo WII", SAMPLEPROFILE_NINTENDO_WII},
    {"ZUNE", SAMPLEPROFILE_ZUNE},
    {"X-Box", SAMPLEPROFILE_XBOX},
    {"Flash Video", SAMPLEPROFILE_FLASH_VIDEO},
};

std::string Lowered(std::string text)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Strips spaces only, not tabs. For two spaces, "DVD" and one space, first is 2 and the last
// letter is at 4, so 4 - 2 + 1 = 3 characters are kept.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

ProfileFormat FormatOf(CRavloBEProfile& profile)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    CPropContainerFormat& container = file.eContainerFormat;
    // A selected value without an entry gives null, and the container name is then empty.
    const PROP_ENUM_ENTRY* entry = container.FindEntryByValue(container.GetSelectedValue(nullptr));
    return {entry ? entry->sName : std::string(), file.sFileExt.value};
}

class ChoiceCollector {
public:
    // Expects an empty list: m_containers runs parallel to m_choices from index 0.
    explicit ChoiceCollector(std::vector<ProfileChoice>& choices) : m_choices(choices) {}

    // E_FAIL when a profile's text cannot be written.
    HRESULT AddCatalogueItem(CPSDOM* item)
    {
        // A hidden set hides its three members too. An item that is neither a set nor a profile is
        // passed over with S_OK.
        if (auto* set = dynamic_cast<CRavloBEThreeProfilesSet*>(item)) {
            if (set->IsVisible() != S_OK)
                return S_OK;
            // The members share their set's name; their level tells them apart.
            const std::string name = Trimmed(set->sName);
            HRESULT hr = AddProfile(set->m_ProfilLow, name + " low");
            if (SUCCEEDED(hr))
                hr = AddProfile(set->m_ProfilMedium, name + " medium");
            return SUCCEEDED(hr) ? AddProfile(set->m_ProfilHigh, name + " high") : hr;
        }
        if (auto* profile = dynamic_cast<CRavloBEProfile*>(item))
            return AddProfile(*profile, Trimmed(profile->sName));
        return S_OK;
    }

    // Two different catalogue profiles of one name are told apart by their
    // container.
    void NameApartByContainer()
    {
        // Counts names without case, as Find compares them. The counting is finished before the
        // first renaming; otherwise the first of two equal names would change and the second would
        // seem unique.
        std::map<std::string, int> uses;
        for (const ProfileChoice& choice : m_choices)
            ++uses[Lowered(choice.name)];
        // Runs over the containers, not the choices, because the devices at the end of the list
        // have none. A device's name is still counted, so a catalogue profile that shares it is
        // renamed while the device keeps its name.
        for (std::size_t i = 0; i < m_containers.size(); ++i) {
            if (uses[Lowered(m_choices[i].name)] > 1)
                m_choices[i].name += " (" + m_containers[i] + ")";
        }
    }

private:
    HRESULT AddProfile(CRavloBEProfile& profile, const std::string& name)
    {
        // A hidden or nameless profile is left out without counting as a failure.
        if (profile.IsVisible() != S_OK || name.empty())
            return S_OK;
        std::string xml = SaveToXmlString(&profile);
        if (xml.empty())
            return E_FAIL;
        // The catalogues share their default profiles.
        for (const ProfileChoice& known : m_choices) {
            // Both name and text must match. The same name with another text stays in the list and
            // is told apart later by NameApartByContainer.
            if (known.name == name && known.xml == xml)
                return S_OK;
        }
        m_choices.push_back({name, std::move(xml), 0});
        // Each push to m_choices needs its partner here, or the indexes of the two lists drift
        // apart.
        m_containers.push_back(FormatOf(profile).container);
        return S_OK;
    }

    std::vector<ProfileChoice>& m_choices;
    std::vector<std::string> m_containers;
};

} // namespace

HRESULT ProfileChoices::Load()
{
    // A repeated Load starts afresh. If it fails midway, the choices gathered until then stay in
    // the list.
    m_choices.clear();
    ChoiceCollector collector(m_choices);
    for (const CatalogueKey& key : kCatalogues) {
        // Preset to a failure, so a constructor that does not set hr counts as failed.
        HRESULT hr = E_OUTOFMEMORY;
        // The catalogue lives for one round only; the choices keep copies of its names and texts.
        auto catalogue = std::make_unique<CRavloBEProfilesManager>(key.type, key.kind, &hr);
        for (ULONG i = 0; SUCCEEDED(hr) && i < catalogue->m_vProfiles.GetCount(); ++i)
            hr = collector.AddCatalogueItem(catalogue->m_vProfiles.GetItem(i));
        if (FAILED(hr))
            return hr;
    }
    // Added straight to the list and after the catalogues, which keeps the collector's indexes
    // valid.
    for (const SampleDevice& device : kSampleDevices)
        m_choices.push_back({device.name, {}, device.type});
    // Has to come last, since it must see the names of the devices as well.
    collector.NameApartByContainer();
    return S_OK;
}

const ProfileChoice* ProfileChoices::Find(const std::string& name) const
{
    const std::string wanted = Lowered(name);
    for (const ProfileChoice& choice : m_choices) {
        if (Lowered(choice.name) == wanted)
            return &choice;
    }
    return nullptr;
}

HRESULT ProfileText(const ProfileChoice& choice, std::string* xml)
{
    // The type number decides, not the empty text: 0 marks a catalogue profile.
    if (choice.sampleType == 0) {
        *xml = choice.xml;
        return S_OK;
    }
    ComPtr<IZRV5MediaConverterSampleProfile> sample;
    HRESULT hr = CoCreateInstance(CLSID_ZRV5MediaConverterSampleProfile, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IZRV5MediaConverterSampleProfile, sample.ReleaseAndGetVoidAddressOf());
    if (SUCCEEDED(hr))
        hr = sample->CreateSampleProfile(choice.sampleType);
    BSTR text = nullptr;
    if (SUCCEEDED(hr))
        hr = sample->GetProfileXml(&text);
    // TakeBstrText frees the BSTR. On a failure the caller's xml stays as it was.
    if (SUCCEEDED(hr))
        *xml = TakeBstrText(text);
    return hr;
}

HRESULT ReadProfileFormat(const std::string& xml, ProfileFormat* format)
{
    CPSDOM* object = nullptr;
    const HRESULT hr = LoadFromXmlString(&object, xml, CRavloBEProfile::kClassName);
    if (FAILED(hr))
        return hr;
    // Takes ownership before the type check, so an object of another class is deleted on the early
    // return.
    const std::unique_ptr<CPSDOM> owned(object);
    auto* profile = dynamic_cast<CRavloBEProfile*>(owned.get());
    if (!profile)
        return E_FAIL;
    *format = FormatOf(*profile);
    return S_OK;
}
