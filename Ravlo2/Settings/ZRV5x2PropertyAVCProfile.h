#pragma once
// Settings of the H.264/AVC video encoder. The stream chain hands the whole
// object to the encoder filter as XML text, so the keys are the message
// format the encoder reads. Every member keeps the construction state of
// its value class until a profile or the chain sets it.

#include "Ravlo2/PropertySystem/CPSByteBuffer.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSStaticEnumertorList.h"
#include "Ravlo2/PropertySystem/CPSTemplProp.h"
#include "Ravlo2/PropertySystem/PROP_BOOL.h"
#include "Ravlo2/PropertySystem/PROP_ENUM_ENTRY.h"
#include "Ravlo2/PropertySystem/PROP_STRING.h"

class ZRV5x2PropertyAVCProfile : public CPSPersistable<ZRV5x2PropertyAVCProfile>,
                                 public CPSCommonPropertyInfoImpl,
                                 public CPSStaticEnumertorList {
public:
    static constexpr const char* kClassName = "ZRV5x2PropertyAVCProfile";
    static void DescribeProperties(CPSPropertyMapBuilder<ZRV5x2PropertyAVCProfile>& map);

    ZRV5x2PropertyAVCProfile();

    CPSStaticListBase* AsStaticList() override { return this; }
    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_SETTINGS; }
    // Every value member except bAVCMixedRefs; the byte buffer is no object.
    void FillList() override;

    PROP_ENUM_ENTRY eAVCProfile;
    PROP_ENUM_ENTRY eAVCLevel;
    PROP_BOOL bNoiseReduction;
    CPSTemplProp<int> iNoiseReduction;
    PROP_BOOL bLossless;
    PROP_BOOL bPSNRCalculation;
    PROP_BOOL bSSIMCalculation;
    PROP_STRING sFourCC;
    PROP_ENUM_ENTRY eRateControlMode;
    CPSTemplProp<int> iBitrate;
    CPSTemplProp<int> iSecondPassBitrate;
    CPSTemplProp<int> iRFConstant;
    CPSTemplProp<int> iQPConstant;
    CPSTemplProp<int> iMinKeyFrameInterval;
    CPSTemplProp<int> iMaxKeyFrameInterval;
    // The statistics file of two-pass encoding; the key is spelled so.
    PROP_WSTRING wsIntermeiateFile;
    CPSTemplProp<int> iVBVBufferSize;
    CPSTemplProp<int> iVBVMaxBitrate;
    CPSTemplProp<double> dVBVInitialBuffer;
    CPSTemplProp<double> dBitrateVariance;
    CPSTemplProp<double> dQuantizerCompression;
    CPSTemplProp<double> dTempComplexityBlur;
    CPSTemplProp<double> dTempQuanBlurAfterCC;
    PROP_BOOL bEnableDeblocking;
    CPSTemplProp<int> iDeblockingStrength;
    CPSTemplProp<int> iDeblockingThreshold;
    PROP_BOOL bMEChroma;
    CPSTemplProp<int> iMERange;
    PROP_ENUM_ENTRY eMEType;
    CPSTemplProp<int> iMESceneChangeSensitivity;
    PROP_ENUM_ENTRY eMESubPelRefinement;
    PROP_BOOL bI4x4MV;
    PROP_BOOL bI8x8MV;
    PROP_BOOL bP8x8MV;
    PROP_BOOL bP16x16MV;
    PROP_BOOL bB16x16MV;
    PROP_BOOL bMixedRef;
    PROP_BOOL bAdaptiveDCT;
    PROP_BOOL bUseBFrames;
    CPSTemplProp<int> iNumberOfBFrames;
    PROP_BOOL bBFramePyramid;
    PROP_BOOL bRDOforBFrames;
    PROP_BOOL bWeightedBPrediction;
    PROP_BOOL bBidirectionalME;
    PROP_ENUM_ENTRY eBFramePredictionMode;
    CPSTemplProp<int> iBFrameBias;
    CPSTemplProp<int> iMinimumQuantizer;
    CPSTemplProp<int> iMaximumQuantizer;
    CPSTemplProp<int> iMaximumQuantizerDelta;
    CPSTemplProp<int> iCreditsQuantizer;
    CPSTemplProp<double> dFactorBetweenIandPQuants;
    CPSTemplProp<double> dFactorBetweenPandBQuants;
    CPSTemplProp<double> dChromaQPOffset;
    PROP_ENUM_ENTRY eAVCTrellis;
    CPSTemplProp<int> iAVCNbOfRefFrames;
    PROP_BOOL bAVCMixedRefs;
    PROP_BOOL bNoFastPSkip;
    PROP_BOOL bNoDctDecimate;
    PROP_BOOL bUseCabac;
    // A flag despite its prefix.
    PROP_BOOL iCabacInitIDC;
    PROP_ENUM_ENTRY eQuantizationMatrixMode;
    CPSByteBuffer bbCustomMatrix;
    PROP_BOOL bResize;
    PROP_BOOL bKeepAspectRatio;
    CPSTemplProp<int> iResize_width;
    CPSTemplProp<int> iResize_height;
};
