#pragma once
// The MP4 source: it opens MP4, 3GP and M4A files itself and gives each
// stream a pin that decoders recognise (MP4V, AVC1, H263, AAC, AMR, PCM).

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/SplitterFileSource.h"

inline constexpr CLSID CLSID_Mp4Source = {0x6A633BD6, 0x10ED, 0x4D82, {0x8D, 0x2B, 0x4D, 0x20, 0x60, 0x46, 0x26, 0x1C}};

class Mp4Source final : public Media::SplitterFileSource {
public:
    Mp4Source() : Media::SplitterFileSource(CLSID_Mp4Source) {}

protected:
    bool AcceptsContainer(Media::ContainerKind kind) const override { return kind == Media::ContainerKind::Mp4; }
    bool VideoPinsFirst() const override { return true; }

private:
    ModuleObjectToken m_token;
};
