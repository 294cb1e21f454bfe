#pragma once
// The converter as a host reaches it through the loaded module, with the
// job and sample-profile objects a host builds its jobs from, and the
// connection point its event sinks go to.

#include "MediaConverter/IZRV5MediaConverter.h"
#include "MediaConverter/IZRV5MediaConverterJob.h"
#include "Platform/Com/ConnectionPoint.h"
#include "tests/MediaConverter/LoadedServerFixture.h"

#include <string>

class ConverterHostTest : public LoadedServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The converter's point for its events, a reference of its own.
    ComPtr<IConnectionPoint> EventPoint();
    // A job of the whole source into destination with one video and one
    // audio stream, its profile given as text; null (and a test failure)
    // when the job object refuses a step.
    ComPtr<IZRV5MediaConverterJob> MakeJob(const std::string& profileXml, const std::string& source,
                                           const std::string& destination);
    // The profile text of the sample profile for a device type.
    std::string SampleProfileXml(ULONG deviceType);
    // What GetState and GetJobCount answer.
    LONG State();
    LONG JobCount();

    ComPtr<IZRV5MediaConverter> m_converter;
};
