/*
 * Creates a converter from the loaded module for every test and supplies the objects a host would
 * build around it. SetUp first pins the module for the process, then lets the base fixture load it
 * and creates the converter; TearDown goes the opposite way. The helpers report a failed step as a
 * test failure and return a null pointer or a default value, so callers that need the object have
 * to check it.
 */
#include "tests/MediaConverter/ConverterHostFixture.h"

#include "MediaConverter/IZRV5MediaConverterSampleProfile.h"
#include "MediaConverter/MediaConverterClassTable.h"

void ConverterHostTest::SetUp()
{
    // The engine's filter catalogue lives until the process ends; an unload
    // of the module would leave it behind as a leak the sanitizer reports.
    static const HMODULE pinned = LoadLibraryA(ServerModulePath().c_str());
    ASSERT_NE(pinned, nullptr);
    LoadedServerTest::SetUp();
    m_converter = Create<IZRV5MediaConverter>(CLSID_ZRV5MediaConverter, IID_IZRV5MediaConverter);
    ASSERT_TRUE(m_converter);
}

void ConverterHostTest::TearDown()
{
    // The converter is released before the base fixture's teardown, so that this fixture holds no
    // object of the module by then.
    m_converter.Reset();
    LoadedServerTest::TearDown();
}

ComPtr<IConnectionPoint> ConverterHostTest::EventPoint()
{
    ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(m_converter->QueryInterface(IID_IConnectionPointContainer, container.ReleaseAndGetVoidAddressOf()), S_OK);
    ComPtr<IConnectionPoint> point;
    // EXPECT does not leave the function, so a failed query gets this far; the guard avoids
    // calling through null and the caller receives a null point.
    if (container) {
        EXPECT_EQ(container->FindConnectionPoint(IID_IZRV5MediaConverterEvents, &point), S_OK);
    }
    return point;
}

ComPtr<IZRV5MediaConverterJob> ConverterHostTest::MakeJob(const std::string& profileXml, const std::string& source,
                                                          const std::string& destination)
{
    auto job = Create<IZRV5MediaConverterJob>(CLSID_ZRV5MediaConverterJob, IID_IZRV5MediaConverterJob);
    if (!job)
        return nullptr;
    // The order matters. Without a profile SetSourceFile answers E_ACCESSDENIED, and a new source
    // empties the job, so streams added earlier would be lost. The && chain stops at the first
    // refusal.
    const bool built = job->SetProfileXml(HostBstr(profileXml)) == S_OK &&
                       job->SetSourceFile(HostBstr(destination), HostBstr(source), 0, -1) == S_OK &&
                       job->AddVideoStream(0, FALSE) == S_OK && job->AddAudioStream(0, FALSE) == S_OK;
    EXPECT_TRUE(built) << "the job object refused a step for " << source;
    return built ? job : nullptr;
}

std::string ConverterHostTest::SampleProfileXml(ULONG deviceType)
{
    auto sample = Create<IZRV5MediaConverterSampleProfile>(CLSID_ZRV5MediaConverterSampleProfile,
                                                           IID_IZRV5MediaConverterSampleProfile);
    if (!sample)
        return {};
    EXPECT_EQ(sample->CreateSampleProfile(deviceType), S_OK);
    BSTR xml = nullptr;
    EXPECT_EQ(sample->GetProfileXml(&xml), S_OK);
    return TakeText(xml);
}

LONG ConverterHostTest::State()
{
    ComPtr<IZRV5MediaConverterState> state;
    EXPECT_EQ(m_converter->QueryInterface(IID_IZRV5MediaConverterState, state.ReleaseAndGetVoidAddressOf()), S_OK);
    LONG value = 0;
    if (state) {
        EXPECT_EQ(state->GetState(&value), S_OK);
    }
    return value;
}

LONG ConverterHostTest::JobCount()
{
    // -1 is no possible count, so a call that wrote nothing is not mistaken for an empty queue.
    LONG count = -1;
    EXPECT_EQ(m_converter->GetJobCount(&count), S_OK);
    return count;
}
