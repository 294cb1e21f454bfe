#pragma once
// The Flash demuxer: the video and audio of an FLV file, read from a file
// reader's byte stream.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/SplitterFilter.h"

inline constexpr CLSID CLSID_FlashDemuxer = {0x98C8DB7E, 0x8E1B, 0x41F3, {0xBB, 0xDE, 0x67, 0x0E, 0x9D, 0x7F, 0xB8, 0xF2}};

class FlashDemuxer final : public Media::SplitterFilter {
public:
    FlashDemuxer() : Media::SplitterFilter(CLSID_FlashDemuxer, true) {}

protected:
    bool AcceptsContainer(Media::ContainerKind kind) const override { return kind == Media::ContainerKind::Flv; }
    bool VideoPinsFirst() const override { return true; }

private:
    ModuleObjectToken m_token;
};
