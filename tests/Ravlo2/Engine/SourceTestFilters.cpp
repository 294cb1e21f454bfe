/*
 * Builds graph pieces for tests that need pins and decoders but no real media. The type functions
 * fill format blocks, OfferingFilter presents them on its outputs, and StubDecoder accepts a
 * chosen input type and logs the configuration calls it gets. Neither filter produces samples;
 * their inputs accept data and drop it. A test sets failSlot beforehand to make one call fail and
 * reads the calls record afterwards.
 */
#include "SourceTestFilters.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <cstring>

namespace enginetest {

MediaType TypeWithBlock(REFGUID major, REFGUID subtype, REFGUID format, const void* block, ULONG size)
{
    MediaType mt(major, subtype, format);
    // With a null block the type keeps its format GUID but gets no format data.
    if (block)
        mt.SetFormat(block, size);
    return mt;
}

MediaType WaveType(WORD formatTag, REFGUID subtype, WORD channels, DWORD rate, WORD bits)
{
    WAVEFORMATEX wfx = {};
    wfx.wFormatTag = formatTag;
    wfx.nChannels = channels;
    wfx.nSamplesPerSec = rate;
    wfx.wBitsPerSample = bits;
    // Zero bits, as compressed formats have, count as one byte per channel. Two channels of 16
    // bits give 2 * (16 / 8) = 4 bytes, with 0 bits they give 2; at 48000 Hz the 4 bytes make
    // 192000 bytes per second.
    wfx.nBlockAlign = static_cast<WORD>(channels * (bits ? bits / 8 : 1));
    wfx.nAvgBytesPerSec = rate * wfx.nBlockAlign;
    MediaType mt = TypeWithBlock(MEDIATYPE_Audio, subtype, FORMAT_WaveFormatEx, &wfx, sizeof(wfx));
    mt.bFixedSizeSamples = TRUE;
    mt.lSampleSize = wfx.nBlockAlign;
    return mt;
}

MediaType VideoInfoType(REFGUID subtype, DWORD compression, LONG width, LONG height, REFERENCE_TIME frame)
{
    VIDEOINFOHEADER vih = {};
    vih.AvgTimePerFrame = frame;
    vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih.bmiHeader.biWidth = width;
    vih.bmiHeader.biHeight = height;
    vih.bmiHeader.biPlanes = 1;
    // The depth is 16 for whichever subtype is passed, and the image size follows from it: 720 by
    // 576 gives 829440 bytes.
    vih.bmiHeader.biBitCount = 16;
    vih.bmiHeader.biCompression = compression;
    vih.bmiHeader.biSizeImage = static_cast<DWORD>(width * height * 2);
    MediaType mt = TypeWithBlock(MEDIATYPE_Video, subtype, FORMAT_VideoInfo, &vih, sizeof(vih));
    mt.lSampleSize = vih.bmiHeader.biSizeImage;
    return mt;
}

MediaType VideoInfo2Type(REFGUID subtype, DWORD compression, LONG width, LONG height, DWORD aspectX,
                         DWORD aspectY, DWORD interlace)
{
    VIDEOINFOHEADER2 vih = {};
    // In units of 100 ns this is 40 ms a picture, or 25 pictures a second.
    vih.AvgTimePerFrame = 400000;
    vih.dwInterlaceFlags = interlace;
    // VIDEOINFOHEADER has no such fields, so a test that needs a picture aspect ratio has to use
    // this function.
    vih.dwPictAspectRatioX = aspectX;
    vih.dwPictAspectRatioY = aspectY;
    vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih.bmiHeader.biWidth = width;
    vih.bmiHeader.biHeight = height;
    vih.bmiHeader.biPlanes = 1;
    vih.bmiHeader.biBitCount = 16;
    vih.bmiHeader.biCompression = compression;
    vih.bmiHeader.biSizeImage = static_cast<DWORD>(width * height * 2);
    MediaType mt = TypeWithBlock(MEDIATYPE_Video, subtype, FORMAT_VideoInfo2, &vih, sizeof(vih));
    mt.lSampleSize = vih.bmiHeader.biSizeImage;
    return mt;
}

// ---- OfferingFilter

class OfferingFilter::Out final : public OutputPin {
public:
    Out(FilterBase* filter, std::u16string name, std::vector<MediaType> types)
        : OutputPin(filter, std::move(name)), m_types(std::move(types))
    {
    }
    // Compares the three GUIDs and ignores the format block, so a type of another picture size is
    // accepted if they agree.
    HRESULT CheckMediaType(const MediaType& mt) override
    {
        for (const MediaType& offered : m_types) {
            if (mt.majortype == offered.majortype && mt.subtype == offered.subtype &&
                mt.formattype == offered.formattype)
                return S_OK;
        }
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int position, MediaType* mt) override
    {
        // An empty list ends at position 0. The end marker is a success code, so callers have to
        // compare with S_OK and not just test for failure.
        if (position < 0 || static_cast<size_t>(position) >= m_types.size())
            return VFW_S_NO_MORE_ITEMS;
        *mt = m_types[static_cast<size_t>(position)];
        return S_OK;
    }

private:
    std::vector<MediaType> m_types;
};

class OfferingFilter::In final : public InputPin {
public:
    using InputPin::InputPin;
    // Accepting everything leaves the choice of type to the upstream output.
    HRESULT CheckMediaType(const MediaType&) override { return S_OK; }

protected:
    HRESULT OnReceive(IMediaSample*) override { return S_OK; }
};

OfferingFilter::OfferingFilter(std::vector<std::vector<MediaType>> outputs, int inputs, REFCLSID clsid)
    : FilterBase(clsid)
{
    // AddPin takes over the pin and returns a plain pointer, which is good for as long as the
    // filter lives. Names count from In0 and stay digits for the first ten pins.
    for (int i = 0; i < inputs; ++i)
        m_inputs.push_back(AddPin(std::make_unique<In>(this, u"In" + std::u16string(1, u'0' + i))));
    for (size_t i = 0; i < outputs.size(); ++i)
        m_outputs.push_back(AddPin(std::make_unique<Out>(this, u"Out" + std::u16string(1, u'0' + i),
                                                         std::move(outputs[i]))));
}

// The result has to be kept while its pins are in use, since Output and Input return pointers
// without adding a reference.
ComPtr<IBaseFilter> OfferingFilter::Create(std::vector<std::vector<MediaType>> outputs, int inputs, REFCLSID clsid)
{
    return ComPtr<IBaseFilter>(new OfferingFilter(std::move(outputs), inputs, clsid));
}

// An index past the end gives null, so a test can ask for a missing pin.
IPin* OfferingFilter::Output(size_t index) const { return index < m_outputs.size() ? m_outputs[index] : nullptr; }
IPin* OfferingFilter::Input(size_t index) const { return index < m_inputs.size() ? m_inputs[index] : nullptr; }

// ---- StubDecoder

class StubDecoder::In final : public InputPin {
public:
    In(FilterBase* filter, GUID major, GUID subtype) : InputPin(filter, u"In"), m_major(major), m_subtype(subtype) {}
    HRESULT CheckMediaType(const MediaType& mt) override
    {
        if (mt.majortype != m_major)
            return VFW_E_TYPE_NOT_ACCEPTED;
        // The condition groups as (wildcard or equal subtype) before the ?: applies. A GUID_NULL
        // subtype thus accepts whatever has the right major type.
        return m_subtype == GUID_NULL || mt.subtype == m_subtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

protected:
    HRESULT OnReceive(IMediaSample*) override { return S_OK; }

private:
    const GUID m_major;
    const GUID m_subtype;
};

class StubDecoder::Out final : public OutputPin {
public:
    Out(FilterBase* filter, MediaType type) : OutputPin(filter, u"Out"), m_type(std::move(type)) {}
    HRESULT CheckMediaType(const MediaType& mt) override
    {
        // Unlike OfferingFilter's output, this one ignores the format type, so YUY2 passes with a
        // VideoInfo2 block too.
        return mt.majortype == m_type.majortype && mt.subtype == m_type.subtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int position, MediaType* mt) override
    {
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        *mt = m_type;
        return S_OK;
    }

private:
    MediaType m_type;
};

StubDecoder::StubDecoder(REFCLSID clsid, REFGUID inputMajor, REFGUID inputSubtype, MediaType output)
    : FilterBase(clsid)
{
    // The input is added first, which puts it ahead of the output in the filter's pin order.
    AddPin(std::make_unique<In>(this, inputMajor, inputSubtype));
    AddPin(std::make_unique<Out>(this, std::move(output)));
}

// Adds the two configuration interfaces to those of the base. The casts matter because each
// interface has its own address within the object, and each pointer handed out carries a
// reference. A null ppv goes on to the base.
STDMETHODIMP StubDecoder::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IZrv5Configuration) {
        *ppv = static_cast<IZrv5Configuration*>(this);
        AddRef();
        return S_OK;
    }
    if (ppv && riid == IID_IAc3Processing) {
        *ppv = static_cast<IAc3Processing*>(this);
        AddRef();
        return S_OK;
    }
    return FilterBase::QueryInterface(riid, ppv);
}

// The configuration interfaces bring their own AddRef and Release; forwarding both to the base
// keeps one count for the whole object.
STDMETHODIMP_(ULONG) StubDecoder::AddRef() { return FilterBase::AddRef(); }
STDMETHODIMP_(ULONG) StubDecoder::Release() { return FilterBase::Release(); }

// Logs before it decides, so a call made to fail still shows up. With failSlot at 21, SetAutoGain
// adds 21 and returns E_FAIL, while SetGain adds 15 and returns S_OK.
HRESULT StubDecoder::Record(int slot)
{
    calls.ac3Slots.push_back(slot);
    return slot == failSlot ? E_FAIL : S_OK;
}

STDMETHODIMP StubDecoder::ExchangeParameters(INT code, void* block, INT)
{
    calls.zrv5Codes.push_back(code);
    std::vector<DWORD> words(12);
    // Copies 12 DWORDs, 48 bytes, whatever size the caller passes, so the block must be at least
    // that long. The copy stays valid after the caller's buffer is gone.
    std::memcpy(words.data(), block, 48);
    calls.zrv5Blocks.push_back(words);
    // Here failSlot is compared with the code, not with a method's slot number; the one field
    // serves both interfaces.
    return code == failSlot ? E_FAIL : S_OK;
}

// The reserved methods log their own number, so a test can see calls it did not expect.
STDMETHODIMP StubDecoder::Reserved3() { return Record(3); }
STDMETHODIMP StubDecoder::Reserved4() { return Record(4); }
STDMETHODIMP StubDecoder::Reserved5() { return Record(5); }
STDMETHODIMP StubDecoder::Reserved6() { return Record(6); }
STDMETHODIMP StubDecoder::Reserved7() { return Record(7); }
STDMETHODIMP StubDecoder::Reserved8() { return Record(8); }
STDMETHODIMP StubDecoder::Reserved9() { return Record(9); }
STDMETHODIMP StubDecoder::Reserved10() { return Record(10); }
STDMETHODIMP StubDecoder::Reserved11() { return Record(11); }
STDMETHODIMP StubDecoder::Reserved12() { return Record(12); }
STDMETHODIMP StubDecoder::Reserved13() { return Record(13); }

STDMETHODIMP StubDecoder::GetLevels(double* first, double* second)
{
    // Both values must come in as 0.0. A refused call returns before Record and leaves no 14 in
    // the log, and an accepted one does not write the levels.
    if (!first || !second || *first != 0.0 || *second != 0.0)
        return E_POINTER;
    return Record(14);
}

STDMETHODIMP StubDecoder::SetGain(double gain)
{
    // The gain is kept even when slot 15 is set to fail.
    calls.ac3Gains.push_back(gain);
    return Record(15);
}

STDMETHODIMP StubDecoder::Reserved16() { return Record(16); }
STDMETHODIMP StubDecoder::Reserved17() { return Record(17); }
STDMETHODIMP StubDecoder::Reserved18() { return Record(18); }
STDMETHODIMP StubDecoder::Reserved19() { return Record(19); }
STDMETHODIMP StubDecoder::Reserved20() { return Record(20); }

STDMETHODIMP StubDecoder::SetAutoGain(INT value)
{
    // Shares its list with SetNormalize, so the slot log is needed to tell the values apart:
    // options 1, 0 with slots 21, 23 mean auto gain 1 and normalize 0.
    calls.ac3Options.push_back(value);
    return Record(21);
}

STDMETHODIMP StubDecoder::Reserved22() { return Record(22); }

STDMETHODIMP StubDecoder::SetNormalize(INT value)
{
    calls.ac3Options.push_back(value);
    return Record(23);
}

STDMETHODIMP StubDecoder::Reserved24() { return Record(24); }

STDMETHODIMP StubDecoder::GetStatus(BYTE* flag, double* first, double* second)
{
    if (!flag || !first || !second)
        return E_POINTER;
    // Logs the call but drops Record's result, so failSlot has no influence here. The three
    // outputs are left unwritten.
    Record(25);
    // The engine ignores this result.
    return E_FAIL;
}

namespace {

HRESULT CreateStub(StubDecoder* stub, IUnknown* outer, REFIID riid, void** ppv)
{
    // The holder takes charge of the new stub before the first return, so it is freed when
    // aggregation is refused or the interface is unknown. On success the reference from
    // QueryInterface keeps it alive.
    ComPtr<IBaseFilter> holder(stub);
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return holder->QueryInterface(riid, ppv);
}

} // namespace

HRESULT CreateAudioStub(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv)
{
    // One class insists on its own subtype; other class ids get GUID_NULL, which lets the stub
    // take audio of whatever subtype.
    const GUID input = clsid == CLSID_TrialAudioDecoder ? SUBTYPE_TrialAudio : GUID_NULL;
    return CreateStub(new StubDecoder(clsid, MEDIATYPE_Audio, input, WaveType(1, MEDIASUBTYPE_PCM)), outer, riid,
                      ppv);
}

HRESULT CreateVideoStub(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv)
{
    // Follows the same rule for video, with YUY2 as the single output type.
    const GUID input = clsid == CLSID_TrialVideoDecoder ? SUBTYPE_TrialVideo : GUID_NULL;
    return CreateStub(new StubDecoder(clsid, MEDIATYPE_Video, input,
                                      VideoInfoType(MEDIASUBTYPE_YUY2, MAKEFOURCC('Y', 'U', 'Y', '2'))),
                      outer, riid, ppv);
}

} // namespace enginetest
