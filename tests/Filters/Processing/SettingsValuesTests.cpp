// Every value the settings let a user choose, as the chains pass it, is
// taken by the module it goes to; the chains' own stand-ins for "Off" are not.

#include "ProcessingGraph.h"

#include "Filters/VxAudioNormalizer/AudioNormalizerConfig.h"
#include "Filters/ZRV5VideoResizer/VideoResizerConfig.h"
#include "Platform/Com/ComApi.h"
#include "Ravlo2/Settings/CPropImageEnhanceMode.h"
#include "Ravlo2/Settings/CPropResizeMode.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace processingtest;

// Ties the numbers stored in the settings classes to what the modules accept, by creating a single
// module outside any graph and calling its setters directly. Each test takes the private interface
// from the filter, then passes values read from a settings object that was just constructed. COM
// is initialised before each test and released after it, when the pointers local to the test body
// are already gone.
class SettingsValuesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(SettingsValuesTest, ResizerTakesEveryModeTheSettingsOffer)
{
    ComPtr<IBaseFilter> filter = CreateModule(CLSID_VxVideoResizer);
    ASSERT_TRUE(filter);
    ComPtr<IVideoResizer> resizer;
    ASSERT_EQ(S_OK, filter.As(IID_IVideoResizer, &resizer));

    CPropResizeMode resize;
    for (const PROP_ENUM_ENTRY* entry : {&resize.eRESIZEMODE_STRETCH, &resize.eRESIZEMODE_LETTERBOX,
                                         &resize.eRESIZEMODE_NONLINSTRETCH, &resize.eRESIZEMODE_CUT,
                                         &resize.eRESIZEMODE_PAN_SCAN})
        EXPECT_EQ(S_OK, resizer->SetResizeMode(entry->lValue)) << entry->sName;
    // The setting and the resizer name this mode differently, so their numbers are compared
    // directly.
    EXPECT_EQ(RESIZER_MODE_STRETCH_BORDERS, resize.eRESIZEMODE_NONLINSTRETCH.lValue);
    // Off has no counterpart in the resizer, so a caller has to handle it before calling the
    // setter.
    EXPECT_EQ(E_INVALIDARG, resizer->SetResizeMode(resize.eRESIZEMODE_OFF.lValue));

    CPropImageEnhanceMode enhance;
    for (const PROP_ENUM_ENTRY* entry :
         {&enhance.eIMAGEENHANCEMODE_FAST, &enhance.eIMAGEENHANCEMODE_BICUBIC, &enhance.eIMAGEENHANCEMODE_NN,
          &enhance.eIMAGEENHANCEMODE_SPLINE16, &enhance.eIMAGEENHANCEMODE_SPLINE32, &enhance.eIMAGEENHANCEMODE_LANC3,
          &enhance.eIMAGEENHANCEMODE_BALANCED, &enhance.eIMAGEENHANCEMODE_BEST, &enhance.eIMAGEENHANCEMODE_ODU})
        EXPECT_EQ(S_OK, resizer->SetEnhanceMode(entry->lValue)) << entry->sName;
    EXPECT_EQ(E_INVALIDARG, resizer->SetEnhanceMode(enhance.eIMAGEENHANCEMODE_OFF.lValue));
}

TEST_F(SettingsValuesTest, NormaliserTakesTheWholeVolumeRange)
{
    ComPtr<IBaseFilter> filter = CreateModule(CLSID_VxAudioNormalizer);
    ASSERT_TRUE(filter);
    ComPtr<IAudioNormalizerLevel> normalizer;
    ASSERT_EQ(S_OK, filter.As(IID_IAudioNormalizerLevel, &normalizer));
    // Only the two ends and the initial value are tried, plus one step past the top, which shows
    // that the module's upper limit is exactly the setting's.
    CRavloBECmAudioSettings settings;
    EXPECT_EQ(S_OK, normalizer->SetLevel(settings.iVolumeLevel.minValue));
    EXPECT_EQ(S_OK, normalizer->SetLevel(settings.iVolumeLevel.maxValue));
    EXPECT_EQ(S_OK, normalizer->SetLevel(settings.iVolumeLevel.GetValue()));
    EXPECT_EQ(E_INVALIDARG, normalizer->SetLevel(settings.iVolumeLevel.maxValue + 1));
}

} // namespace
