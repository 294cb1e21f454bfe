#pragma once
// The MPEG-1/2 video decoder. Its second input takes a DVD subpicture stream
// and mixes it into the pictures; unconnected, the pictures go out as
// decoded.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"
#include "Media/Filters/SubpictureMixer.h"

inline constexpr CLSID CLSID_VxMpegVideoDecoder = {
    0x1D137034, 0xE075, 0x428F, {0x8A, 0x43, 0xC0, 0xC7, 0x3B, 0x7F, 0x66, 0x74}};

class MpegVideoDecoder final : public Media::DecoderFilter {
public:
    MpegVideoDecoder();

protected:
    HRESULT OnActive() override;
    void OnInactive() override;
    Media::PictureOverlay* Overlay() override { return &m_mixer; }

private:
    class SubpictureInput;

    Media::SubpictureMixer m_mixer;
    SubpictureInput* m_subpicture;
    ModuleObjectToken m_token;
};
