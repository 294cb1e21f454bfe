#pragma once
// Small filters for the graph tests, on a media type of their own so that no
// other filter of the host folder ever takes part: a frame source, a
// transform (pass-through, converter or failing), and a counting renderer.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "Platform/DirectShow/Base/OutputPin.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace graphtest {

inline constexpr GUID MEDIATYPE_Frames = {0x7A1C0E10, 0x51D2, 0x4C37, {0x9B, 0x0E, 0x3F, 0x61, 0x22, 0xA4, 0x10, 0x01}};
// What renderers take.
inline constexpr GUID SUBTYPE_Plain = {0x7A1C0E10, 0x51D2, 0x4C37, {0x9B, 0x0E, 0x3F, 0x61, 0x22, 0xA4, 0x10, 0x02}};
// What only the registered converter turns into SUBTYPE_Plain.
inline constexpr GUID SUBTYPE_Packed = {0x7A1C0E10, 0x51D2, 0x4C37, {0x9B, 0x0E, 0x3F, 0x61, 0x22, 0xA4, 0x10, 0x03}};
// Taken by a registered filter whose output nobody takes.
inline constexpr GUID SUBTYPE_Orphan = {0x7A1C0E10, 0x51D2, 0x4C37, {0x9B, 0x0E, 0x3F, 0x61, 0x22, 0xA4, 0x10, 0x04}};
inline constexpr GUID SUBTYPE_Nowhere = {0x7A1C0E10, 0x51D2, 0x4C37, {0x9B, 0x0E, 0x3F, 0x61, 0x22, 0xA4, 0x10, 0x05}};

inline constexpr CLSID CLSID_FrameSource = {0x7A1C0E11, 0x51D2, 0x4C37, {0x9B, 0x0E, 0x3F, 0x61, 0x22, 0xA4, 0x10, 0x01}};
inline constexpr CLSID CLSID_PassTransform = {0x7A1C0E11, 0x51D2, 0x4C37, {0x9B, 0x0E, 0x3F, 0x61, 0x22, 0xA4, 0x10, 0x02}};
inline constexpr CLSID CLSID_Converter = {0x7A1C0E11, 0x51D2, 0x4C37, {0x9B, 0x0E, 0x3F, 0x61, 0x22, 0xA4, 0x10, 0x03}};
inline constexpr CLSID CLSID_DeadEnd = {0x7A1C0E11, 0x51D2, 0x4C37, {0x9B, 0x0E, 0x3F, 0x61, 0x22, 0xA4, 0x10, 0x04}};
inline constexpr CLSID CLSID_CountingRenderer = {0x7A1C0E11, 0x51D2, 0x4C37, {0x9B, 0x0E, 0x3F, 0x61, 0x22, 0xA4, 0x10, 0x05}};

// Frame n lasts [n * FrameDuration, (n + 1) * FrameDuration).
constexpr REFERENCE_TIME FrameDuration = 100'000;
constexpr LONG EndlessFrames = 0x7FFFFFFF;

MediaType FrameType(REFGUID subtype);

class FrameSource;

// An output pin of the source; it seeks the whole source.
class FramePin final : public OutputPin, public IMediaSeeking {
public:
    FramePin(FrameSource* source, std::u16string name, REFGUID subtype);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    HRESULT CheckMediaType(const MediaType& mt) override;
    HRESULT GetMediaType(int position, MediaType* mt) override;

    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override;
    STDMETHODIMP QueryPreferredFormat(GUID* pFormat) override;
    STDMETHODIMP GetTimeFormat(GUID* pFormat) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                   const GUID* pSourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;
    STDMETHODIMP SetRate(double dRate) override;
    STDMETHODIMP GetRate(double* pdRate) override;
    STDMETHODIMP GetPreroll(LONGLONG* pllPreroll) override;

private:
    FrameSource* m_source;
    GUID m_subtype;
};

// Numbered frames (the number is the payload) from one streaming thread,
// which feeds each connected output in turn.
class FrameSource final : public FilterBase, public IFileSourceFilter {
public:
    static ComPtr<IBaseFilter> Create(REFGUID subtype = SUBTYPE_Plain, LONG frames = 20, int outputs = 1);
    static HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;

    LONG Frames() const { return m_frames; }
    void Seek(REFERENCE_TIME start, REFERENCE_TIME stop);
    REFERENCE_TIME Start() const { return m_start; }
    REFERENCE_TIME StopTime() const { return m_stop; }
    REFERENCE_TIME Position() const { return m_position; }
    const std::u16string& FileName() const { return m_fileName; }

protected:
    HRESULT OnActive() override;
    void OnInactive() override;

private:
    FrameSource(REFGUID subtype, LONG frames, int outputs);
    void Stream();

    const LONG m_frames;
    std::vector<FramePin*> m_outputs;
    std::atomic<REFERENCE_TIME> m_start{0};
    std::atomic<REFERENCE_TIME> m_stop;
    std::atomic<REFERENCE_TIME> m_position{0};
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
    std::u16string m_fileName;
};

// One input and one output (or several for a splitter), passing each sample
// on without touching its data.
// failAt > 0 makes the n-th sample fail as a broken decoder would.
class TestTransform final : public FilterBase {
public:
    static ComPtr<IBaseFilter> Create(REFCLSID clsid, REFGUID inputSubtype, REFGUID outputSubtype, int failAt = 0);
    // One output per subtype, each getting every sample.
    static ComPtr<IBaseFilter> CreateSplitter(REFGUID inputSubtype, const std::vector<GUID>& outputSubtypes);
    static HRESULT CreateConverter(IUnknown* outer, REFIID riid, void** ppv);
    static HRESULT CreateDeadEnd(IUnknown* outer, REFIID riid, void** ppv);

    int Received() const { return m_received; }

private:
    class Input;
    class Output;
    TestTransform(REFCLSID clsid, REFGUID inputSubtype, const std::vector<GUID>& outputSubtypes, int failAt);
    HRESULT Process(IMediaSample* sample);

    Input* m_input;
    std::vector<Output*> m_outputs;
    const int m_failAt;
    std::atomic<int> m_received{0};
    std::atomic<bool> m_failed{false};
};

// Counts what reaches each input; reports its position relative to the segment.
class CountingRenderer final : public FilterBase, public IMediaSeeking {
public:
    struct Record {
        std::vector<LONG> frames;
        std::vector<REFERENCE_TIME> starts;
        REFERENCE_TIME segmentStart = -1;
        bool ended = false;
    };

    static ComPtr<CountingRenderer> Create(int inputs = 1, GUID accepted = SUBTYPE_Plain);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    Record RecordOf(int input) const;
    size_t TotalSamples() const;
    // Samples that arrived after the filter's Stop had deactivated its inputs.
    int LateSamples() const { return m_late; }
    IPin* InputPin(int index) const;
    int tag = 0;
    // Runs while an input handles its end of stream, before it counts as ended.
    std::function<void(int input)> whileEnding;

    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override;
    STDMETHODIMP QueryPreferredFormat(GUID* pFormat) override;
    STDMETHODIMP GetTimeFormat(GUID* pFormat) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                   const GUID* pSourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;
    STDMETHODIMP SetRate(double dRate) override;
    STDMETHODIMP GetRate(double* pdRate) override;
    STDMETHODIMP GetPreroll(LONGLONG* pllPreroll) override;

protected:
    HRESULT OnActive() override;
    void OnInactive() override;

private:
    class Input;
    CountingRenderer(int inputs, GUID accepted);

    mutable std::mutex m_recordLock;
    std::vector<Input*> m_inputs;
    std::vector<Record> m_records;
    REFERENCE_TIME m_reached = 0;
    std::atomic<bool> m_inactive{true};
    std::atomic<int> m_late{0};
};

} // namespace graphtest
