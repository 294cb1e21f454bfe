#pragma once
// What the H.264 encoder takes from a ZRV5x2PropertyAVCProfile document:
// each member is a child element of the root carrying its value in the
// attribute "value" (or "lValue" for enumerations). Members it does not
// know, or that are missing, keep the encoder's defaults.

#include "Platform/Win32/HResult.h"

#include <string>

struct AvcProfileSettings {
    // eRateControlMode: one of the AVC_RATE_ values.
    LONG rateControl = 0;
    // kbit/s.
    int bitRate = 1000;
    int secondPassBitRate = 0;
    int vbvBufferSize = 0;
    int vbvMaxBitRate = 0;
    int minKeyFrameInterval = 0;
    int maxKeyFrameInterval = 250;
    std::string statisticsFile;
    bool useBFrames = false;
    int bFrames = 0;
    bool cabac = true;
    int referenceFrames = 0;
    // H.264 profile_idc (66, 77, 100) and level_idc (e.g. 30, 31); 0: the encoder's choice.
    LONG profile = 0;
    LONG level = 0;
    std::string fourcc = "H264";
    bool resize = false;
    int width = 0;
    int height = 0;
};

// E_INVALIDARG for text that does not parse, has another root, or holds
// values out of range.
HRESULT ParseAvcProfile(const std::string& text, AvcProfileSettings* settings);
