#pragma once
// Filters for the graph-utility and source tests: a filter whose output pins
// offer given media types (and that may have input pins), and stand-in
// decoders that record the configuration calls the engine makes on them.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "Platform/DirectShow/Base/OutputPin.h"
#include "Filters/ac3filter/Ac3Processing.h"
#include "Filters/zrv5_dshow/Zrv5Configuration.h"

#include <memory>
#include <vector>

namespace enginetest {

// Codecs that no real filter knows, for the renderer trial.
inline constexpr GUID SUBTYPE_TrialAudio = {0x5B2D9C70, 0x6E41, 0x4F0A, {0x9C, 0x3B, 0x11, 0x7E, 0x52, 0xA0, 0x3D, 0x01}};
inline constexpr GUID SUBTYPE_TrialVideo = {0x5B2D9C70, 0x6E41, 0x4F0A, {0x9C, 0x3B, 0x11, 0x7E, 0x52, 0xA0, 0x3D, 0x02}};
inline constexpr GUID SUBTYPE_Unknown = {0x5B2D9C70, 0x6E41, 0x4F0A, {0x9C, 0x3B, 0x11, 0x7E, 0x52, 0xA0, 0x3D, 0x03}};
inline constexpr CLSID CLSID_OfferingFilter = {0x5B2D9C71, 0x6E41, 0x4F0A, {0x9C, 0x3B, 0x11, 0x7E, 0x52, 0xA0, 0x3D, 0x01}};
inline constexpr CLSID CLSID_TrialAudioDecoder = {0x5B2D9C71, 0x6E41, 0x4F0A, {0x9C, 0x3B, 0x11, 0x7E, 0x52, 0xA0, 0x3D, 0x02}};
inline constexpr CLSID CLSID_TrialVideoDecoder = {0x5B2D9C71, 0x6E41, 0x4F0A, {0x9C, 0x3B, 0x11, 0x7E, 0x52, 0xA0, 0x3D, 0x03}};

// A media type with a format block of the given bytes.
MediaType TypeWithBlock(REFGUID major, REFGUID subtype, REFGUID format, const void* block, ULONG size);
MediaType WaveType(WORD formatTag, REFGUID subtype, WORD channels = 2, DWORD rate = 44100, WORD bits = 16);
MediaType VideoInfoType(REFGUID subtype, DWORD compression, LONG width = 64, LONG height = 48,
                        REFERENCE_TIME frame = 400000);
MediaType VideoInfo2Type(REFGUID subtype, DWORD compression, LONG width = 64, LONG height = 48,
                         DWORD aspectX = 4, DWORD aspectY = 3, DWORD interlace = 0);

// Output pins offer their lists of types in order and connect with any of
// them; input pins take anything.
class OfferingFilter final : public FilterBase {
public:
    static ComPtr<IBaseFilter> Create(std::vector<std::vector<MediaType>> outputs, int inputs = 0,
                                      REFCLSID clsid = CLSID_OfferingFilter);
    IPin* Output(size_t index) const;
    IPin* Input(size_t index) const;

private:
    class Out;
    class In;
    OfferingFilter(std::vector<std::vector<MediaType>> outputs, int inputs, REFCLSID clsid);

    std::vector<Out*> m_outputs;
    std::vector<In*> m_inputs;
};

// What a stand-in decoder was asked to do.
struct DecoderCalls {
    std::vector<INT> zrv5Codes;
    std::vector<std::vector<DWORD>> zrv5Blocks;
    std::vector<int> ac3Slots;
    std::vector<double> ac3Gains;
    std::vector<INT> ac3Options;
};

// A decoder of one input major type with one output type. It answers both
// private configuration interfaces and records the calls.
class StubDecoder final : public FilterBase, public IZrv5Configuration, public IAc3Processing {
public:
    StubDecoder(REFCLSID clsid, REFGUID inputMajor, REFGUID inputSubtype, MediaType output);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP ExchangeParameters(INT code, void* block, INT reserved) override;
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
    STDMETHODIMP GetLevels(double* first, double* second) override;
    STDMETHODIMP SetGain(double gain) override;
    STDMETHODIMP Reserved16() override;
    STDMETHODIMP Reserved17() override;
    STDMETHODIMP Reserved18() override;
    STDMETHODIMP Reserved19() override;
    STDMETHODIMP Reserved20() override;
    STDMETHODIMP SetAutoGain(INT value) override;
    STDMETHODIMP Reserved22() override;
    STDMETHODIMP SetNormalize(INT value) override;
    STDMETHODIMP Reserved24() override;
    STDMETHODIMP GetStatus(BYTE* flag, double* first, double* second) override;

    DecoderCalls calls;
    // The AC3 slot or the ZRV5 configuration code that fails with E_FAIL; 0 for none.
    int failSlot = 0;

private:
    class In;
    class Out;
    HRESULT Record(int slot);
};

// Creators for CoRegisterBuiltinClass and the mapper: audio decoders give
// PCM, video decoders YUY2.
HRESULT CreateAudioStub(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv);
HRESULT CreateVideoStub(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv);
template <const CLSID& clsid>
HRESULT CreateAudioStubOf(IUnknown* outer, REFIID riid, void** ppv)
{
    return CreateAudioStub(clsid, outer, riid, ppv);
}
template <const CLSID& clsid>
HRESULT CreateVideoStubOf(IUnknown* outer, REFIID riid, void** ppv)
{
    return CreateVideoStub(clsid, outer, riid, ppv);
}

} // namespace enginetest
