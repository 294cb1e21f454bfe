/*
 * Walks a fixed list of classes once per process and asks each for its property map.
 * RegisterPersistableClasses is the only entry point; it guards the walk with a once flag, starts
 * with the base value classes and then lets BuildMaps go through the list. A new persistable class
 * needs its header included here and its name added to that list, otherwise its map is not built
 * by this call.
 */
#include "Ravlo2/Settings/RegisterPersistableClasses.h"

#include "Ravlo2/PropertySystem/PSRegisterBaseValueClasses.h"
#include "Ravlo2/Settings/CDSCRavloBECmAudioBitrateMode.h"
#include "Ravlo2/Settings/CDSCRavloBECmAudioSettingsStereomode.h"
#include "Ravlo2/Settings/CDSCRavloBECmLongVector.h"
#include "Ravlo2/Settings/CPropContainer3GPPSpecification.h"
#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "Ravlo2/Settings/CPropContentType.h"
#include "Ravlo2/Settings/CPropDisplayAspectRatio.h"
#include "Ravlo2/Settings/CPropEncoderProfile.h"
#include "Ravlo2/Settings/CPropInterlaced.h"
#include "Ravlo2/Settings/CPropPsychovisualLevel.h"
#include "Ravlo2/Settings/CPropQuantizationMode.h"
#include "Ravlo2/Settings/CPropVideoBitrateControlMode.h"
#include "Ravlo2/Settings/CPropVideoQuality.h"
#include "Ravlo2/Settings/CPropZRV5EncoderFOURCCs.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettings.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAMREncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsIMAADPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsMpegLayer2Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsOGGEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsWMAEncoder.h"
#include "Ravlo2/Settings/CRavloBECmDeviceFormatSettings.h"
#include "Ravlo2/Settings/CRavloBECmDeviceScreenSize.h"
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"
#include "Ravlo2/Settings/CRavloBECmResizeMethod.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG1.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettings.h"
#include "Ravlo2/Settings/CRavloBEDestStream.h"
#include "Ravlo2/Settings/CRavloBEJobEntry.h"
#include "Ravlo2/Settings/CRavloBEOneFileSource.h"
#include "Ravlo2/Settings/CRavloBESourceSegment.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfilesManager.h"
#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"

#include <mutex>

namespace {

// One object of each class lives while the maps are built, as the first
// use of a class would have it.
template <class... Classes>
void BuildMaps()
{
    (([] {
         // The fold over the comma operator runs one lambda per class, strictly from left to
         // right. The object is destroyed when its lambda ends, before the next class is
         // constructed, so each class must have a default constructor that can be called here.
         Classes object;
         // Called for its effect alone; the returned map is not needed.
         Classes::GetStaticPropertyMap();
     }()),
     ...);
}

} // namespace

void RegisterPersistableClasses()
{
    // Another thread asking at the same time waits until every map is built.
    static std::once_flag once;
    // If the lambda throws, the flag stays unset and the next call starts again from the first
    // class. Nothing that runs inside, such as a constructor of a listed class, may call
    // RegisterPersistableClasses, because a nested call_once on the same flag would wait for
    // itself.
    std::call_once(once, [] {
        // The base value classes come before the settings classes, which have members of such
        // types.
        RegisterBaseValueClasses();
        // This order is also the order in which the objects are constructed and their maps
        // requested. Naming a class twice would only ask for its map again.
        BuildMaps<CRavloBESourceSegment, CRavloBEOneFileSource, CRavloBEDestStream, CRavloBEJobEntry,
                  CPropContainerFormat, CPropContainer3GPPSpecification, CRavloBECmResizeMethod,
                  CRavloBECmFileFormatSettings, CRavloBECmDeviceFormatSettings, CRavloBECmDeviceScreenSize,
                  CRavloBEProfile, CRavloBEThreeProfilesSet, CRavloBEProfilesManager, CPropZRV5EncoderFOURCCs,
                  CPropEncoderProfile, CPropVideoQuality, CPropQuantizationMode, CPropPsychovisualLevel,
                  CPropContentType, CPropInterlaced, CRavloBECmVideoSettingZRV5, CRavloBECmVideoSettingWMV,
                  ZRV5x2PropertyAVCProfile, CRavloBECmVideoSettingMJPEG, CRavloBECmVideoSettings,
                  CRavloBECmVideoSettingFLV, CPropDisplayAspectRatio, CRavloBECmVideoSettingMPEG1,
                  CRavloBECmVideoSettingMPEG2, CPropVideoBitrateControlMode, CDSCRavloBECmLongVector,
                  CDSCRavloBECmAudioBitrateMode, CDSCRavloBECmAudioSettingsStereomode,
                  CRavloBECmAudioSettingsLameEncoder, CRavloBECmAudioSettingsAMREncoder,
                  CRavloBECmAudioSettingsG726Encoder, CRavloBECmAudioSettingsOGGEncoder,
                  CRavloBECmAudioSettingsAACEncoder, CRavloBECmAudioSettingsWMAEncoder,
                  CRavloBECmAudioSettingsIMAADPCMEncoder, CRavloBECmAudioSettingsPCMEncoder,
                  CRavloBECmAudioSettings, CRavloBECmAudioSettingsMpegLayer2Encoder>();
    });
}
