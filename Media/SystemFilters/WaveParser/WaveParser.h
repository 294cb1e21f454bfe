#pragma once
// The WAVE parser: the audio of a RIFF WAVE byte stream on one output pin.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/SplitterFilter.h"

inline constexpr CLSID CLSID_WaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};

class WaveParser final : public Media::SplitterFilter {
public:
    WaveParser() : Media::SplitterFilter(CLSID_WaveParser, true) {}

protected:
    bool AcceptsContainer(Media::ContainerKind kind) const override { return kind == Media::ContainerKind::Wave; }

private:
    ModuleObjectToken m_token;
};
