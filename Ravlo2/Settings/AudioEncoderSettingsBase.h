#pragma once
// Common shape of the per-codec audio settings: hidden and changeable settings groups that list their members.
// Their list part takes no lock.

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSStaticListBaseImpl.h"
#include "Ravlo2/PropertySystem/CPSTemplProp.h"
#include "Ravlo2/Settings/CDSCRavloBECmAudioBitrateMode.h"
#include "Ravlo2/Settings/CDSCRavloBECmAudioSettingsStereomode.h"
#include "Ravlo2/Settings/CDSCRavloBECmLongVector.h"

// Bit rates (kbit/s; A8 in bit/s) and sample rates (Hz) the codecs offer.
enum class AudioValueList { B18, B17, W14, G1, A8, I8, S9, S13, S4 };

// Texts of a bit-rate or sample-rate list, its values, and its default index as both default and choice.
void InitAudioBitrates(CDSCRavloBECmLongVector& list, AudioValueList values);
void InitAudioSampleRates(CDSCRavloBECmLongVector& list, AudioValueList values);
// Quality in percent, 100 by default, from the given minimum.
void InitAudioQuality(CPSTemplProp<int>& quality, int minimum);
// The bit rate applies in CBR and ABR, the quality in QBR, neither in VBR.
HRESULT ApplyAudioBitrateModeRule(CPSDOM* changed, CDSCRavloBECmAudioBitrateMode& mode,
                                  CDSCRavloBECmLongVector& bitrate, CPSTemplProp<int>& quality);

template <class Derived>
class CAudioEncoderSettingsBase : public CPSPersistable<Derived>,
                                  public CPSCommonPropertyInfoImpl,
                                  public CPSStaticListBaseImpl,
                                  public CPSCommonPropertyDependencies {
public:
    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    CPSStaticListBase* AsStaticList() override { return this; }
    CPSCommonPropertyDependencies* AsDependencies() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_SETTINGS; }

    LONG GetChoice() override { return m_lChoice; }
    // Any member index; no notification.
    HRESULT SetChoice(LONG index) override
    {
        if (index < 0 || static_cast<ULONG>(index) >= GetCount())
            return E_FAIL;
        m_lChoice = index;
        return S_OK;
    }

protected:
    CAudioEncoderSettingsBase(const char* name, ULONG nameSID, const char* description, ULONG descriptionSID)
        : CPSCommonPropertyInfoImpl(S_FALSE, S_OK)
    {
        sName = name;
        dwNameSID = nameSID;
        sDescr = description;
        dwDescrSID = descriptionSID;
    }
    ~CAudioEncoderSettingsBase() = default;

    static void DescribeInfo(CPSPropertyMapBuilder<Derived>& map)
    {
        AddInfoKeys(map);
        AddFlagKeys(map);
    }

private:
    LONG m_lChoice = 0;
};
