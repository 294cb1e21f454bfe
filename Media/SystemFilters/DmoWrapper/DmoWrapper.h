#pragma once
// The DMO wrapper filter. Init names the decoder object it wraps; each of
// the known decoder objects is served by the libavcodec decoders of its
// codec family. Until Init the input takes nothing.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"

#include <span>

inline constexpr GUID DMOCATEGORY_VIDEO_DECODER = {
    0x4A69B442, 0x28BE, 0x4991, {0x96, 0x9C, 0xB5, 0x00, 0xAD, 0xF5, 0xD8, 0xA8}};
inline constexpr GUID DMOCATEGORY_AUDIO_DECODER = {
    0x57F2DB8B, 0xE6BB, 0x4513, {0x9D, 0x43, 0xDC, 0xD2, 0xA6, 0x59, 0x31, 0x25}};

inline constexpr CLSID CLSID_Mpeg43DecoderDmo = {
    0xCBA9E78B, 0x49A3, 0x49EA, {0x93, 0xD4, 0x6B, 0xCB, 0xA8, 0xC4, 0xDE, 0x07}};
inline constexpr CLSID CLSID_Mpeg4DecoderDmo = {
    0xF371728A, 0x6052, 0x4D47, {0x82, 0x7C, 0xD0, 0x39, 0x33, 0x5D, 0xFE, 0x0A}};
inline constexpr CLSID CLSID_WmvDecoderDmo = {
    0x82D353DF, 0x90BD, 0x4382, {0x8B, 0xC2, 0x3F, 0x61, 0x92, 0xB7, 0x6E, 0x34}};
inline constexpr CLSID CLSID_WmaDecoderDmo = {
    0x2EEB4ADF, 0x4578, 0x4D10, {0xBC, 0xA7, 0xBB, 0x95, 0x5F, 0x56, 0x32, 0x0A}};

class DmoWrapper final : public Media::DecoderFilter, public IDMOWrapperFilter {
public:
    DmoWrapper();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return DecoderFilter::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return DecoderFilter::Release(); }

    // REGDB_E_CLASSNOTREG for a decoder object it does not know;
    // VFW_E_ALREADY_CONNECTED once the input is connected.
    STDMETHODIMP Init(REFCLSID clsidDMO, REFCLSID catDMO) override;

private:
    ModuleObjectToken m_token;
};

// Intelligent connect gets each decoder object as a wrapper already
// initialised for it, as the platform enumerates decoder objects beside
// filters. The objects stay out of the COM class table: they are no filters,
// and the wrapper itself stays out of the mapper: without Init it decodes nothing.
std::span<const FilterClass> DecoderObjectClasses();
