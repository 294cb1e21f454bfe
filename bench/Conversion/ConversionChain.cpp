#include "ConversionChain.h"

#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Settings/CRavloBEDestStream.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/Win32/CodePageText.h"

namespace conversionbench {

namespace {

constexpr CLSID CLSID_AsyncReader = {0xE436EBB5, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr CLSID CLSID_AviSplitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};

// A conversion that takes longer than this has hung.
constexpr LONG COMPLETION_TIMEOUT_MS = 600000;

} // namespace

ConversionChain::~ConversionChain()
{
    if (!m_graph)
        return;
    if (IMediaControl* control = m_graph->GetMediaControl())
        control->Stop();
    m_writer.reset();
    m_graph->RemoveAllFilters();
}

HRESULT ConversionChain::AddDecodedPin(IPin* splitterPin, bool video)
{
    IGraphBuilder* graph = m_graph->GetGraphBuilder();
    ComPtr<IBaseFilter> decoder;
    HRESULT hr = video ? FindVideoDecoder(graph, splitterPin, &decoder) : FindAudioDecoder(graph, splitterPin, &decoder);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> decoded = splitterPin;
    if (decoder) {
        ComPtr<IPin> input;
        hr = graph->AddFilter(decoder, video ? u"Video Decoder" : u"Audio Decoder");
        if (SUCCEEDED(hr))
            hr = GetInputPin(decoder, 0, &input);
        if (SUCCEEDED(hr))
            hr = graph->Connect(splitterPin, input);
        if (SUCCEEDED(hr))
            hr = GetOutputPin(decoder, 0, &decoded);
        if (FAILED(hr))
            return hr;
    }
    CRavloCnPin pin;
    hr = pin.Attach(decoded, video ? 0 : 1);
    return SUCCEEDED(hr) ? m_pins.AddPin(pin) : hr;
}

HRESULT ConversionChain::AddStream(CPSDOM* settings)
{
    CRavloBEDestStream stream;
    const HRESULT hr = stream.ocStreamSettings.SetObject(settings);
    return FAILED(hr) ? hr : m_writer->AddDestStream(&stream);
}

HRESULT ConversionChain::Build(const std::string& input, const std::string& output)
{
    HRESULT hr = E_FAIL;
    m_graph = std::make_unique<CRavloGraph>(&hr);
    if (FAILED(hr))
        return hr;
    IGraphBuilder* graph = m_graph->GetGraphBuilder();
    // No clock: samples flow as fast as the modules take them.
    ComPtr<IMediaFilter> timing;
    if (SUCCEEDED(ComPtr<IGraphBuilder>(graph).As(IID_IMediaFilter, &timing)))
        timing->SetSyncSource(nullptr);

    ComPtr<IBaseFilter> reader;
    hr = CreateFilterByCLSID(&reader, CLSID_AsyncReader);
    ComPtr<IFileSourceFilter> load;
    if (SUCCEEDED(hr))
        hr = reader.As(IID_IFileSourceFilter, &load);
    if (SUCCEEDED(hr))
        hr = load->Load(Utf8ToUtf16(input).c_str(), nullptr);
    if (SUCCEEDED(hr))
        hr = graph->AddFilter(reader, u"Source");
    ComPtr<IBaseFilter> splitter;
    if (SUCCEEDED(hr))
        hr = AddCatalogueFilter(graph, CLSID_AviSplitter, u"AVI Splitter", &splitter);
    ComPtr<IPin> readerOut;
    ComPtr<IPin> splitterIn;
    if (SUCCEEDED(hr))
        hr = GetOutputPin(reader, 0, &readerOut);
    if (SUCCEEDED(hr))
        hr = GetInputPin(splitter, 0, &splitterIn);
    if (SUCCEEDED(hr))
        hr = graph->Connect(readerOut, splitterIn);
    ComPtr<IPin> video;
    ComPtr<IPin> audio;
    if (SUCCEEDED(hr) && (GetOutputPinWithMediaType(splitter, 0, MEDIATYPE_Video, nullptr, &video) != S_OK ||
                          GetOutputPinWithMediaType(splitter, 0, MEDIATYPE_Audio, nullptr, &audio) != S_OK))
        hr = VFW_E_UNSUPPORTED_STREAM;
    if (SUCCEEDED(hr))
        hr = AddDecodedPin(video, true);
    if (SUCCEEDED(hr))
        hr = AddDecodedPin(audio, false);
    if (FAILED(hr))
        return hr;

    m_settings = MakeSettings(m_target);
    m_writer = MakeWriter(m_target, m_graph.get());
    hr = m_writer->SetFileFormatSettings(m_settings.get());
    if (SUCCEEDED(hr))
        hr = AddStream(&m_settings->m_CmVideo);
    if (SUCCEEDED(hr))
        hr = AddStream(&m_settings->m_CmAudio);
    if (SUCCEEDED(hr))
        hr = m_writer->SetFileName(output.c_str(), 0);
    if (SUCCEEDED(hr))
        hr = m_writer->Validate();
    return SUCCEEDED(hr) ? m_writer->ConnectStreams(&m_pins, 0) : hr;
}

HRESULT ConversionChain::Run()
{
    HRESULT hr = m_graph->GetMediaControl()->Run();
    if (FAILED(hr))
        return hr;
    // The first error abort says why the conversion failed; the run still
    // goes on to its completion.
    LONG code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    HRESULT failure = S_OK;
    do {
        hr = m_graph->GetMediaEvent()->GetEvent(&code, &param1, &param2, COMPLETION_TIMEOUT_MS);
        if (SUCCEEDED(hr) && code == EC_ERRORABORT && SUCCEEDED(failure))
            failure = FAILED(static_cast<HRESULT>(param1)) ? static_cast<HRESULT>(param1) : E_FAIL;
    } while (SUCCEEDED(hr) && code != EC_COMPLETE && code != EC_USERABORT);
    const HRESULT stopped = m_graph->GetMediaControl()->Stop();
    if (SUCCEEDED(hr) && code != EC_COMPLETE)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = failure;
    if (SUCCEEDED(hr))
        hr = stopped;
    const HRESULT finished = m_writer->Finish();
    // The writer filter completes the file when it leaves the graph.
    m_writer.reset();
    const HRESULT removed = m_graph->RemoveAllFilters();
    if (SUCCEEDED(hr))
        hr = FAILED(finished) ? finished : removed;
    return hr;
}

} // namespace conversionbench
