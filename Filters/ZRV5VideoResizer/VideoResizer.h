#pragma once
// "VX Video Resizer": uncompressed pictures in, the same subtype out at the
// size set through IVideoResizer. The resize mode decides which parts of the
// input are scaled into which parts of the output (what none covers stays
// black); the enhance mode picks
// libswscale's kernel; the MPEG aspect code gives the display aspect the
// output is framed for.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5VideoResizer/ResizeGeometry.h"
#include "Filters/ZRV5VideoResizer/VideoResizerConfig.h"
#include "Media/PictureConverter.h"
#include "Platform/DirectShow/Base/TransformFilter.h"

#include <functional>
#include <memory>
#include <vector>

class VideoResizer final : public TransformFilter, public IVideoResizer, public IVideoResizerAspect {
public:
    VideoResizer();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP SetEnhanceMode(INT mode) override;
    STDMETHODIMP SetResizeMode(INT mode) override;
    STDMETHODIMP SetOutputSize(INT width, INT height) override;
    STDMETHODIMP SetResizing(INT on) override;
    STDMETHODIMP SetMpegAspectCode(INT code) override;

    STDMETHODIMP Reserved3() override;
    STDMETHODIMP Reserved4() override;
    STDMETHODIMP Reserved5() override;
    STDMETHODIMP Reserved6() override;
    STDMETHODIMP Reserved7() override;
    STDMETHODIMP Reserved8() override;
    STDMETHODIMP Reserved9() override;
    STDMETHODIMP Reserved10() override;
    STDMETHODIMP Reserved11() override;
    STDMETHODIMP Reserved12() override;
    STDMETHODIMP Reserved13() override;
    STDMETHODIMP Reserved14() override;
    STDMETHODIMP Reserved15() override;
    STDMETHODIMP Reserved16() override;
    STDMETHODIMP Reserved17() override;
    STDMETHODIMP Reserved18() override;
    STDMETHODIMP Reserved19() override;
    STDMETHODIMP Reserved20() override;
    STDMETHODIMP Reserved21() override;
    STDMETHODIMP Reserved22() override;
    STDMETHODIMP Reserved23() override;
    STDMETHODIMP Reserved24() override;

protected:
    HRESULT CheckInputType(const MediaType& mt) override;
    HRESULT CheckTransform(const MediaType& in, const MediaType& out) override;
    HRESULT GetOutputType(int position, MediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
    bool PassesOn(IMediaSample* in) override;
    HRESULT OnActive() override;

private:
    struct Settings {
        INT enhanceMode = RESIZER_ENHANCE_FAST;
        INT resizeMode = RESIZER_MODE_STRETCH;
        INT width = 0;
        INT height = 0;
        bool resizing = true;
        INT aspectCode = RESIZER_ASPECT_SQUARE;
        bool operator==(const Settings&) const = default;
    };

    HRESULT Change(const std::function<void(Settings&)>& change);
    // What the output shows for this input, under the filter lock.
    Resizer::PictureFrame TargetFrame(const MediaType& input) const;

    Settings m_settings;

    // Fixed while running.
    Resizer::ResizePlan m_plan;
    // The output is the input, byte for byte: the size of such a picture, else 0.
    DWORD m_unchangedSize = 0;
    // One per piece, as each keeps a scaler for its sizes.
    std::unique_ptr<Media::PictureConverter> m_converters[3];
    std::vector<BYTE> m_part;
    ModuleObjectToken m_token;
};
