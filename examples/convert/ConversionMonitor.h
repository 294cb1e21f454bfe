#pragma once
// Follows a running batch through the converter's events: draws the
// progress line on the terminal (redrawn in place) or, when the output is
// not a terminal, as a plain line every tenth of the way and at each pass;
// reports errors as they come and tells the waiting program when the batch
// has ended.

#include "examples/convert/ConverterEventSink.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class ConversionMonitor final : public ConversionEvents {
public:
    explicit ConversionMonitor(bool terminal) : m_terminal(terminal) {}

    // The clock of the elapsed time starts here.
    void BatchStarting();
    // Waits for OnStop. converterIdle is asked now and then, so that a
    // converter that goes idle without reporting the end does not leave the
    // program waiting for good: false then.
    bool WaitForStop(const std::function<bool()>& converterIdle);

    LONG StopResult() const { return m_result; }
    bool ReportedErrors() const { return m_errors; }

    void OnStart() override {}
    void OnStop(LONG result) override;
    void OnError(HRESULT hr, const std::string& text) override;
    void OnProgress(const ConversionProgress& progress) override;

private:
    // Ends a progress line drawn in place, so that other text starts below it.
    void EndLine();

    const bool m_terminal;
    std::mutex m_lock;
    std::condition_variable m_stopSignal;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    bool m_stopped = false;
    LONG m_result = 0;
    bool m_errors = false;
    std::size_t m_drawnLength = 0;
    LONG m_lastTenth = -1;
    LONG m_lastPass = -1;
};
