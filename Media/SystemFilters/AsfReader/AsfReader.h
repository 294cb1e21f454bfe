#pragma once
// The Windows Media ASF reader: it opens an ASF file itself and gives each
// stream a pin typed with the file's FOURCC and wave format.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/SplitterFileSource.h"

inline constexpr CLSID CLSID_WMAsfReader = {0x187463A0, 0x5BB7, 0x11D3, {0xAC, 0xBE, 0x00, 0x80, 0xC7, 0x5E, 0x24, 0x6E}};

class AsfReader final : public Media::SplitterFileSource {
public:
    AsfReader() : Media::SplitterFileSource(CLSID_WMAsfReader) {}

protected:
    bool AcceptsContainer(Media::ContainerKind kind) const override { return kind == Media::ContainerKind::Asf; }
    bool VideoPinsFirst() const override { return true; }

private:
    ModuleObjectToken m_token;
};
