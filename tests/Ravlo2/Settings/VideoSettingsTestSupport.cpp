/*
 * Registers the settings classes for the tests and turns the names in a parsed XML element into
 * one comparable string. Registration works by calling each class's GetStaticPropertyMap for its
 * side effect and ignoring the result. The two name functions take pugixml nodes, such as the root
 * of a document from ParseSaved, and keep document order.
 */
#include "VideoSettingsTestSupport.h"

#include "Ravlo2/PropertySystem/PSRegisterBaseValueClasses.h"
#include "Ravlo2/Settings/CPropContentType.h"
#include "Ravlo2/Settings/CPropDisplayAspectRatio.h"
#include "Ravlo2/Settings/CPropEncoderProfile.h"
#include "Ravlo2/Settings/CPropInterlaced.h"
#include "Ravlo2/Settings/CPropPsychovisualLevel.h"
#include "Ravlo2/Settings/CPropQuantizationMode.h"
#include "Ravlo2/Settings/CPropVideoBitrateControlMode.h"
#include "Ravlo2/Settings/CPropVideoQuality.h"
#include "Ravlo2/Settings/CPropZRV5EncoderFOURCCs.h"
#include "Ravlo2/Settings/CRavloBECmDeviceFormatSettings.h"
#include "Ravlo2/Settings/CRavloBECmDeviceScreenSize.h"
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG1.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettings.h"
#include "Ravlo2/Settings/CRavloZRV5EncoderProfiles.h"
#include "Ravlo2/Settings/CRavloZRV5EncoderProperty.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"

void RegisterVideoSettingsClasses()
{
    RegisterBaseValueClasses();
    CPropZRV5EncoderFOURCCs::GetStaticPropertyMap();
    CPropEncoderProfile::GetStaticPropertyMap();
    CPropVideoQuality::GetStaticPropertyMap();
    CPropQuantizationMode::GetStaticPropertyMap();
    CPropPsychovisualLevel::GetStaticPropertyMap();
    CPropContentType::GetStaticPropertyMap();
    CPropInterlaced::GetStaticPropertyMap();
    CPropDisplayAspectRatio::GetStaticPropertyMap();
    CPropVideoBitrateControlMode::GetStaticPropertyMap();
    // A codec left out here cannot be created by name: SelectItem fails and a document entry of
    // that class is skipped. The tests count on this for CRavloBECmVideoSettingNone, so it must
    // stay unlisted.
    CRavloBECmVideoSettingZRV5::GetStaticPropertyMap();
    CRavloBECmVideoSettingWMV::GetStaticPropertyMap();
    CRavloBECmVideoSettingMJPEG::GetStaticPropertyMap();
    CRavloBECmVideoSettingFLV::GetStaticPropertyMap();
    CRavloBECmVideoSettingMPEG1::GetStaticPropertyMap();
    CRavloBECmVideoSettingMPEG2::GetStaticPropertyMap();
    CRavloBECmVideoSettings::GetStaticPropertyMap();
    CRavloZRV5EncoderProperty::GetStaticPropertyMap();
    CRavloZRV5EncoderProfiles::GetStaticPropertyMap();
    ZRV5x2PropertyAVCProfile::GetStaticPropertyMap();
    CRavloBECmFileFormatSettings::GetStaticPropertyMap();
    CRavloBECmDeviceFormatSettings::GetStaticPropertyMap();
    CRavloBECmDeviceScreenSize::GetStaticPropertyMap();
}

// Joins the names with single spaces and no trailing one. A null node, as child() returns for an
// unknown name, has no attributes and gives an empty string, so a comparison fails without a
// crash.
std::string AttributeNames(const pugi::xml_node& node)
{
    std::string names;
    for (const pugi::xml_attribute& attribute : node.attributes())
        names += std::string(names.empty() ? "" : " ") + attribute.name();
    return names;
}

std::string ChildNames(const pugi::xml_node& node)
{
    std::string names;
    // This visits child nodes of every kind. A text node has an empty name, so after other
    // children it would add only a space.
    for (const pugi::xml_node& child : node.children())
        names += std::string(names.empty() ? "" : " ") + child.name();
    return names;
}
