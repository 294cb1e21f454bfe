/*
 * Builds a small playback source for a test file: reader, splitter or parser, and a decoder where
 * a stream needs one. Open makes the chain and registers the video pins, then adds the audio
 * through BuildAudioPart unless this is the first pass, when the audio is left for a later call.
 * AddStreams does the work for both kinds and needs m_splitter to be connected to the reader
 * already.
 */
#include "FixtureFileSource.h"

#include "Ravlo2/Engine/GraphUtilities.h"

#include "Platform/Win32/CodePageText.h"

namespace writertest {

namespace {

constexpr CLSID CLSID_AsyncReader = {0xE436EBB5, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr CLSID CLSID_AviSplitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};
constexpr CLSID CLSID_WaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a shorter
    // text. "tone.wav" has 8 characters, so the last 4 are compared from position 4.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

HRESULT FixtureFileSource::Open(const std::string& fileName, const std::vector<StreamSelectionRecord>& selection,
                                LONG extra)
{
    // The base class goes first; the graph taken from m_graph below is used by each later step.
    HRESULT hr = CRavloBEBaseSource::Open(fileName, selection, extra);
    if (FAILED(hr))
        return hr;
    IGraphBuilder* graph = m_graph->GetGraphBuilder();
    ComPtr<IBaseFilter> reader;
    hr = CreateFilterByCLSID(&reader, CLSID_AsyncReader);
    ComPtr<IFileSourceFilter> load;
    if (SUCCEEDED(hr))
        hr = reader.As(IID_IFileSourceFilter, &load);
    if (SUCCEEDED(hr))
        hr = load->Load(Utf8ToUtf16(fileName).c_str(), nullptr);
    if (SUCCEEDED(hr))
        hr = graph->AddFilter(reader, u"File Source");
    if (SUCCEEDED(hr))
        hr = AddCatalogueFilter(graph, EndsWith(fileName, ".wav") ? CLSID_WaveParser : CLSID_AviSplitter, u"Splitter",
                                &m_splitter);
    ComPtr<IPin> readerOut;
    ComPtr<IPin> splitterIn;
    if (SUCCEEDED(hr))
        hr = GetOutputPin(reader, 0, &readerOut);
    if (SUCCEEDED(hr))
        hr = GetInputPin(m_splitter, 0, &splitterIn);
    if (SUCCEEDED(hr))
        hr = graph->Connect(readerOut, splitterIn);
    if (SUCCEEDED(hr))
        hr = AddStreams(MEDIATYPE_Video);
    if (SUCCEEDED(hr) && GetState() != RAVLO_BUILD_FIRST_PASS)
        hr = BuildAudioPart();
    if (FAILED(hr))
        return hr;
    m_opened = true;
    // A file without video has no pin here and keeps the aspect ratio as it was.
    if (IPin* video = GetPin(RAVLO_STREAM_VIDEO, 0))
        SetAspectRatioFromPin(video);
    return S_OK;
}

HRESULT FixtureFileSource::BuildAudioPart()
{
    return AddStreams(MEDIATYPE_Audio);
}

HRESULT FixtureFileSource::AddStreams(REFGUID major)
{
    const bool video = major == MEDIATYPE_Video;
    for (ULONG index = 0;; ++index) {
        ComPtr<IPin> pin;
        // The first index without a pin ends the loop with success, so a file with no stream of
        // this type isn't an error.
        if (GetOutputPinWithMediaType(m_splitter, index, major, nullptr, &pin) != S_OK || !pin)
            return S_OK;
        ComPtr<IBaseFilter> decoder;
        HRESULT hr = video ? ConnectVideoOutput(&decoder, pin) : ConnectAudioOutput(&decoder, pin);
        if (FAILED(hr))
            return hr;
        // Without a decoder the stream needs none, and the splitter's own pin is registered.
        ComPtr<IPin> decoded = pin;
        if (decoder) {
            IGraphBuilder* graph = m_graph->GetGraphBuilder();
            ComPtr<IPin> input;
            hr = graph->AddFilter(decoder, video ? u"Video Decoder" : u"Audio Decoder");
            if (SUCCEEDED(hr))
                hr = GetInputPin(decoder, 0, &input);
            if (SUCCEEDED(hr))
                hr = graph->Connect(pin, input);
            if (SUCCEEDED(hr))
                hr = GetOutputPin(decoder, 0, &decoded);
            if (FAILED(hr))
                return hr;
        }
        CRavloCnPin record;
        // The index counts the pins of one major type, so video and audio both start at 0.
        hr = record.Attach(decoded, static_cast<LONG>(index));
        if (SUCCEEDED(hr))
            hr = AddPin(record);
        if (FAILED(hr))
            return hr;
    }
}

} // namespace writertest
