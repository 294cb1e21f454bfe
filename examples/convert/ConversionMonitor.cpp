/*
 * Shows a conversion's progress and errors on the console and lets a thread wait for its end. The
 * On... callbacks and WaitForStop share their state under m_lock; OnStop wakes the waiter. If the
 * stop is never reported, WaitForStop gives up once the converter has stayed idle.
 */
#include "examples/convert/ConversionMonitor.h"

#include "examples/convert/HostText.h"
#include "examples/convert/ProgressLine.h"

#include <cstdio>

namespace {

constexpr auto kIdleCheckInterval = std::chrono::milliseconds(500);
// The end is reported just after the converter goes idle; this leaves it
// a few seconds.
constexpr int kIdleChecksBeforeGivingUp = 6;
constexpr LONG kPerMilleOfATenth = 100;

} // namespace

void ConversionMonitor::BatchStarting()
{
    std::lock_guard lock(m_lock);
    m_started = std::chrono::steady_clock::now();
}

bool ConversionMonitor::WaitForStop(const std::function<bool()>& converterIdle)
{
    std::unique_lock lock(m_lock);
    int idleChecks = 0;
    while (!m_stopSignal.wait_for(lock, kIdleCheckInterval, [this] { return m_stopped; })) {
        // Callbacks need the lock, so it is free while the converter is asked. OnStop can come in
        // between, hence the check of m_stopped below.
        lock.unlock();
        const bool idle = converterIdle();
        lock.lock();
        // Only idle checks in a row count: six, 500 ms apart, make about three seconds.
        idleChecks = idle ? idleChecks + 1 : 0;
        if (idleChecks >= kIdleChecksBeforeGivingUp && !m_stopped)
            return false;
    }
    return true;
}

void ConversionMonitor::OnStop(LONG result)
{
    std::lock_guard lock(m_lock);
    EndLine();
    m_result = result;
    m_stopped = true;
    m_stopSignal.notify_all();
}

void ConversionMonitor::OnError(HRESULT hr, const std::string& text)
{
    std::lock_guard lock(m_lock);
    EndLine();
    m_errors = true;
    const std::string said = text.empty() ? ResultText(hr) : ResultCode(hr) + ": " + text;
    std::fprintf(stderr, "convert: error %s\n", said.c_str());
}

void ConversionMonitor::OnProgress(const ConversionProgress& progress)
{
    std::lock_guard lock(m_lock);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    const std::string line = ProgressLine(progress, elapsed);
    if (m_terminal) {
        // Spaces cover what a longer line before left.
        const std::size_t cover = m_drawnLength > line.size() ? m_drawnLength - line.size() : 0;
        std::printf("\r%s%s", line.c_str(), std::string(cover, ' ').c_str());
        m_drawnLength = line.size();
    } else {
        // Away from a terminal, a line is printed only for a new tenth or pass: 310 and 390 both
        // give 3, 400 gives 4.
        const LONG tenth = progress.batchPerMille / kPerMilleOfATenth;
        if (tenth == m_lastTenth && progress.pass == m_lastPass)
            return;
        m_lastTenth = tenth;
        m_lastPass = progress.pass;
        std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
}

void ConversionMonitor::EndLine()
{
    // Zero means that no progress line is open, so messages add no blank lines.
    if (m_drawnLength == 0)
        return;
    std::printf("\n");
    std::fflush(stdout);
    m_drawnLength = 0;
}
