/*
 * Converts one file through a filter graph built directly, without the batch encoder. Build
 * prepares the writer first, which fills m_selection, then opens the source with that selection
 * and connects the two. Run plays the graph until it completes, then finishes the output and
 * empties the graph, so a chain serves for one run.
 */
#include "ConversionChain.h"

#include "Ravlo2/Settings/CRavloBEDestStream.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/EventInterfaces.h"

namespace conversionbench {

namespace {

// A conversion that takes longer than this has hung.
constexpr LONG COMPLETION_TIMEOUT_MS = 600000;

} // namespace

// Also cleans up after a Build that failed halfway, hence the checks for a missing graph or
// control. Writer and source go before the graph they were created with is emptied.
ConversionChain::~ConversionChain()
{
    if (!m_graph)
        return;
    if (IMediaControl* control = m_graph->GetMediaControl())
        control->Stop();
    m_writer.reset();
    m_source.reset();
    m_graph->RemoveAllFilters();
}

HRESULT ConversionChain::AddStream(CPSDOM* settings, LONG kind)
{
    CRavloBEDestStream stream;
    stream.lStreamID = 0;
    HRESULT hr = stream.ocStreamSettings.SetObject(settings);
    if (SUCCEEDED(hr))
        hr = m_writer->AddDestStream(&stream);
    // Only S_OK selects the stream for the source; another success code is returned without an
    // entry. The id is read after AddDestStream, so a value the writer stores there is the one
    // used.
    if (hr == S_OK)
        m_selection.push_back({kind, stream.lStreamID, 0});
    return hr;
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

    m_settings = MakeSettings(m_target);
    m_writer = MakeWriter(m_target, m_graph.get());
    hr = m_writer->SetFileFormatSettings(m_settings.get());
    if (SUCCEEDED(hr))
        hr = AddStream(&m_settings->m_CmVideo, RAVLO_STREAM_VIDEO);
    if (SUCCEEDED(hr))
        hr = AddStream(&m_settings->m_CmAudio, RAVLO_STREAM_AUDIO);
    if (SUCCEEDED(hr))
        hr = m_writer->SetFileName(output.c_str(), 0);
    if (SUCCEEDED(hr))
        hr = m_writer->Validate();
    if (FAILED(hr))
        return hr;

    // A single pass over the whole of the file's one title.
    m_source = std::make_unique<CRavloBEUniFileSource>(m_graph.get());
    hr = m_source->SetTitleChapter(0, -1);
    if (SUCCEEDED(hr))
        hr = m_source->Open(input, m_selection, 0);
    if (SUCCEEDED(hr))
        hr = m_source->CheckReady();
    if (FAILED(hr))
        return hr;
    // Both a video and an audio pin are required, so a file with only one kind of stream is
    // refused.
    if (m_source->GetPinCount(RAVLO_STREAM_VIDEO) == 0 || m_source->GetPinCount(RAVLO_STREAM_AUDIO) == 0)
        return VFW_E_UNSUPPORTED_STREAM;
    LONGLONG x = -1;
    LONGLONG y = -1;
    m_source->GetAspectRatio(&x, &y);
    m_writer->SetSourceAspect(x, y);
    return m_writer->ConnectStreams(m_source.get(), 0);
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
    // Other events are read and passed over. A timeout makes GetEvent fail, which ends the loop
    // too.
    do {
        hr = m_graph->GetMediaEvent()->GetEvent(&code, &param1, &param2, COMPLETION_TIMEOUT_MS);
        if (SUCCEEDED(hr) && code == EC_ERRORABORT && SUCCEEDED(failure))
            failure = FAILED(static_cast<HRESULT>(param1)) ? static_cast<HRESULT>(param1) : E_FAIL;
    } while (SUCCEEDED(hr) && code != EC_COMPLETE && code != EC_USERABORT);
    const HRESULT stopped = m_graph->GetMediaControl()->Stop();
    // Reached with EC_USERABORT, which ends the wait but is no success. After this the order of
    // precedence is the wait, the first error abort, then the result of Stop.
    if (SUCCEEDED(hr) && code != EC_COMPLETE)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = failure;
    if (SUCCEEDED(hr))
        hr = stopped;
    // Finishing and emptying the graph happen even after a failure, but their results count only
    // if nothing failed earlier.
    const HRESULT finished = m_writer->Finish();
    // The writer filter completes the file when it leaves the graph.
    m_writer.reset();
    const HRESULT removed = m_graph->RemoveAllFilters();
    if (SUCCEEDED(hr))
        hr = FAILED(finished) ? finished : removed;
    return hr;
}

} // namespace conversionbench
