#pragma once
// What the FLV encoder takes from a ZRV5x2FLVEncoderDoc: the attributes of
// its one element. Missing attributes keep the values below.

#include "Platform/Win32/HResult.h"

#include <string>

enum class FlvEncodingMode { OnePass, FirstPass, SecondPass };

struct FlvEncoderSettings {
    // kbit/s.
    int bitRate = 500;
    FlvEncodingMode mode = FlvEncodingMode::OnePass;
    std::string statisticsFile;
    int minGopInterval = 0;
    int maxGopInterval = 50;
    // How far the rate may stray from the target, as a share of it.
    double bitRateVariance = 0;
    // kbit/s; 0: no limit.
    int vbvMinBitRate = 0;
    int vbvMaxBitRate = 0;
};

// E_INVALIDARG for text that does not parse, has another root, an unknown
// mode or motion estimation method, or values out of range.
HRESULT ParseFlvEncoderDoc(const std::string& text, FlvEncoderSettings* settings);
