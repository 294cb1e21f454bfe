/*
 * Runs a single conversion from request to exit code. RunConversion creates the converter and a
 * job, fills the job through BuildJob, connects the sink, then starts the batch and blocks until
 * the monitor says it has ended. Events travel from the converter through ConverterEventSink into
 * ConversionMonitor; Report then reads the outcome from the monitor and looks on disk for the
 * file. The sink has to be connected before Start, or early events would be lost.
 */
#include "examples/convert/ConversionRun.h"

#include "examples/convert/ConversionMonitor.h"
#include "examples/convert/HostText.h"
#include "examples/convert/ProgramExit.h"
#include "examples/convert/ServerRegistration.h"
#include "MediaConverter/IZRV5MediaConverter.h"
#include "MediaConverter/IZRV5MediaConverterJob.h"
#include "MediaConverter/MediaConverterClassTable.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Com/ConnectionPoint.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// The whole source: a stop below 0 runs to the end.
constexpr double kWholeSourceStart = 0;
constexpr double kWholeSourceStop = -1;
// The first video and the first audio stream of a plain file.
constexpr LONG kFirstStream = 0;
// As an HRESULT, 1 is a success code that FAILED would not catch, so Report compares the result
// with it directly.
constexpr LONG kBatchStopped = 1;

// Names each step before its call, so that on a failure step already tells which call refused. On
// success the caller ignores it.
HRESULT BuildJob(IZRV5MediaConverterJob* job, const ConvertRequest& request, const std::string& profileXml,
                 std::string* step)
{
    *step = "the job does not take the profile";
    // The temporary OwnedBstr lives until the call has returned and then frees its text.
    HRESULT hr = job->SetProfileXml(OwnedBstr(profileXml));
    if (FAILED(hr))
        return hr;
    *step = "the job does not take the source";
    // The output goes first, then the input. A request with a start of 10 and no stop passes 10
    // and -1.
    hr = job->SetSourceFile(OwnedBstr(request.output), OwnedBstr(request.input),
                            request.start.value_or(kWholeSourceStart), request.stop.value_or(kWholeSourceStop));
    if (FAILED(hr))
        return hr;
    *step = "the job does not take the video stream";
    hr = job->AddVideoStream(kFirstStream, FALSE);
    if (FAILED(hr))
        return hr;
    *step = "the job does not take the audio stream";
    return job->AddAudioStream(kFirstStream, FALSE);
}

// The sink advised on the converter's connection point for as long as it lives.
class SinkConnection {
public:
    SinkConnection() = default;
    // A copy would call Unadvise a second time with the same cookie.
    SinkConnection(const SinkConnection&) = delete;
    SinkConnection& operator=(const SinkConnection&) = delete;
    ~SinkConnection()
    {
        if (m_point)
            m_point->Unadvise(m_cookie);
    }

    // Meant for one call per object: a second success would overwrite the first cookie, which
    // could then no longer be given back.
    HRESULT Advise(IUnknown* converter, IDispatch* sink)
    {
        ComPtr<IConnectionPointContainer> container;
        HRESULT hr = converter->QueryInterface(IID_IConnectionPointContainer, container.ReleaseAndGetVoidAddressOf());
        if (SUCCEEDED(hr))
            hr = container->FindConnectionPoint(IID_IZRV5MediaConverterEvents, &m_point);
        if (SUCCEEDED(hr))
            hr = m_point->Advise(sink, &m_cookie);
        // Without an accepted Advise there is no cookie to give back, so the point is dropped and
        // the destructor does nothing.
        if (FAILED(hr))
            m_point.Reset();
        return hr;
    }

private:
    ComPtr<IConnectionPoint> m_point;
    DWORD m_cookie = 0;
};

// False for a missing, empty or older file. The queries report a failure through error instead of
// throwing, and a failed file_size returns the largest value, which would pass as "not empty";
// hence the test of error after it.
bool WrittenSince(const std::filesystem::path& file, std::filesystem::file_time_type since)
{
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) > 0 && !error &&
           std::filesystem::last_write_time(file, error) >= since && !error;
}

// Writers of some containers give the file an extension of their own: the
// file written is OUTPUT, or a file of OUTPUT's folder with its stem that
// was written during the run. Empty when there is none.
std::filesystem::path WrittenFile(const std::string& output, std::filesystem::file_time_type since)
{
    const std::filesystem::path asked(output);
    if (WrittenSince(asked, since))
        return asked;
    // A bare name such as clip.avi has no parent path; the current folder is searched then.
    const std::filesystem::path folder = asked.has_parent_path() ? asked.parent_path() : ".";
    std::error_code error;
    // When the folder cannot be opened, the iterator equals the end and the loop does not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // With clip.avi asked for, a fresh clip.mpg matches by its stem. The name is joined to the
        // parent path as asked, so it is shown as clip.mpg and not as ./clip.mpg.
        if (entry.path().stem() == asked.stem() && WrittenSince(entry.path(), since))
            return asked.parent_path() / entry.path().filename();
    }
    return {};
}

// Success needs three things in turn: a result of 0, no error reported along the way, and a fresh
// file on disk.
int Report(ConversionMonitor& monitor, const ConvertRequest& request, std::filesystem::file_time_type started)
{
    const LONG result = monitor.StopResult();
    if (result == kBatchStopped) {
        std::fprintf(stderr, "convert: the conversion was stopped\n");
        return kExitFailed;
    }
    if (result != 0)
        return Failed("the conversion failed", result);
    if (monitor.ReportedErrors()) {
        std::fprintf(stderr, "convert: the conversion reported errors\n");
        return kExitFailed;
    }
    const std::filesystem::path written = WrittenFile(request.output, started);
    if (written.empty()) {
        std::fprintf(stderr, "convert: the converter reported success, but wrote no file for %s\n",
                     request.output.c_str());
        return kExitFailed;
    }
    std::printf("converted %s into %s\n", request.input.c_str(), written.c_str());
    return kExitConverted;
}

} // namespace

int RunConversion(const ConvertRequest& request, const std::string& profileXml)
{
    ComPtr<IZRV5MediaConverter> converter;
    HRESULT hr = CoCreateInstance(CLSID_ZRV5MediaConverter, nullptr, CLSCTX_INPROC_SERVER, IID_IZRV5MediaConverter,
                                  converter.ReleaseAndGetVoidAddressOf());
    if (hr == CLASS_E_CLASSNOTAVAILABLE)
        return Failed("the server module " + ServerModulePath() + " has no converter object (too old a module?)", hr);
    if (FAILED(hr))
        return Failed("the converter cannot be created", hr);

    ComPtr<IZRV5MediaConverterJob> job;
    hr = CoCreateInstance(CLSID_ZRV5MediaConverterJob, nullptr, CLSCTX_INPROC_SERVER, IID_IZRV5MediaConverterJob,
                          job.ReleaseAndGetVoidAddressOf());
    if (FAILED(hr))
        return Failed("the job object cannot be created", hr);
    std::string step;
    hr = BuildJob(job, request, profileXml, &step);
    if (FAILED(hr))
        return Failed(step, hr);

    // Locals are destroyed in reverse order, so the connection calls Unadvise while the sink and
    // the monitor still exist. Declared above them, it would leave the converter holding a
    // destroyed sink for a moment.
    ConversionMonitor monitor(isatty(STDOUT_FILENO) == 1);
    ConverterEventSink sink(monitor);
    SinkConnection connection;
    hr = connection.Advise(converter, &sink);
    if (FAILED(hr))
        return Failed("the converter's events cannot be connected", hr);
    hr = converter->AddJob(job);
    if (FAILED(hr))
        return Failed("the converter does not take the job", hr);

    // Asked for before Start, so that a converter without this interface is turned away before the
    // batch runs.
    ComPtr<IZRV5MediaConverterState> state;
    hr = converter.As(IID_IZRV5MediaConverterState, &state);
    if (FAILED(hr))
        return Failed("the converter does not tell its state", hr);
    // A second back: file times lag the clock a little.
    const auto started = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
    // Comes before Start, because the first events may arrive on the worker thread before Start
    // has returned.
    monitor.BatchStarting();
    hr = converter->Start();
    if (FAILED(hr))
        return Failed("the conversion cannot start", hr);
    // A failed GetState counts as not idle, so the wait goes on. The lambda borrows state, which
    // outlives this blocking call.
    const bool ended = monitor.WaitForStop([&state] {
        LONG current = ZRV5_CONVERTER_BUSY;
        return SUCCEEDED(state->GetState(&current)) && current == ZRV5_CONVERTER_IDLE;
    });
    if (!ended) {
        std::fprintf(stderr, "convert: the converter went idle without reporting the end of the conversion\n");
        return kExitFailed;
    }
    return Report(monitor, request, started);
}
