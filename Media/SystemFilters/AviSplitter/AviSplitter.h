#pragma once
// The AVI splitter: one output pin per stream of an AVI file, in the file's
// stream order, typed with the file's own FOURCC and wave format. A type-1
// DV stream stays one interleaved pin of whole DV frames, for the DV
// splitter to take apart.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/SplitterFilter.h"
#include "Media/SystemFilters/AviSplitter/AviDvHeader.h"

inline constexpr CLSID CLSID_AviSplitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};

class AviSplitter final : public Media::SplitterFilter {
public:
    AviSplitter() : Media::SplitterFilter(CLSID_AviSplitter, true) {}

protected:
    bool AcceptsContainer(Media::ContainerKind kind) const override { return kind == Media::ContainerKind::Avi; }
    void OnSourceOpened(Media::ByteSource* bytes) override;
    HRESULT StreamMediaType(int stream, MediaType* type) override;

private:
    bool m_interleavedDv = false;
    InterleavedDvHeader m_dvHeader;
    ModuleObjectToken m_token;
};
