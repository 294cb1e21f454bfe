// Batches run by the converter as a host runs them through the loaded
// module: real conversions of a one-second clip, the events a sink receives
// on the worker thread, and a host's misuse while a batch runs.

#include "Media/Filters/DecoderFilter.h"
#include "Media/Filters/EncoderFilter.h"
#include "MediaConverter/IZRV5MediaConverterSampleProfile.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfile.h"
#include "tests/MediaConverter/ConverterEventSink.h"
#include "tests/MediaConverter/ConverterHostFixture.h"
#include "tests/Support/FixtureRecipes.h"
#include "tests/Support/Ffprobe.h"
#include "tests/Support/TemporaryFolder.h"

#include <filesystem>
#include <thread>

namespace {

constexpr auto kBatchTimeout = std::chrono::seconds(120);

class ConverterBatchTest : public ConverterHostTest {
protected:
    void SetUp() override
    {
        // libavcodec's own worker threads are not what these runs look at,
        // and the thread checker cannot see their synchronisation.
        Media::DecoderFilter::SetThreadCount(1);
        Media::EncoderFilter::SetThreadCount(1);
        ConverterHostTest::SetUp();
        m_input = TestSupport::FixturePath(TestSupport::Fixture::WriterAviMpeg4Mp3);
        ASSERT_FALSE(m_input.empty());
        ASSERT_FALSE(m_folder.Path().empty());
        // The converter's end gives the sink back.
        const ComPtr<IConnectionPoint> point = EventPoint();
        ASSERT_TRUE(point);
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(&m_sink, &cookie), S_OK);
    }
    void TearDown() override
    {
        ConverterHostTest::TearDown();
        Media::EncoderFilter::SetThreadCount(0);
        Media::DecoderFilter::SetThreadCount(0);
    }

    // Queues a Flash Video job of the clip into the file.
    void QueueFlashJob(const std::string& output)
    {
        const auto job = MakeJob(SampleProfileXml(SAMPLEPROFILE_FLASH_VIDEO), m_input, output);
        ASSERT_TRUE(job);
        ASSERT_EQ(m_converter->AddJob(job), S_OK);
    }

    std::vector<std::string> EventNames() const
    {
        std::vector<std::string> names;
        for (const EventCall& call : m_log.Calls())
            names.push_back(call.event);
        return names;
    }

    std::string m_input;
    TestSupport::TemporaryFolder m_folder{"converter-batch-"};
    EventLog m_log;
    ConverterEventSink m_sink{"host", m_log};
};

TEST_F(ConverterBatchTest, TwoJobsConvertAndTheSinkHearsTheBatchInOrder)
{
    const std::string first = m_folder.File("first.flv");
    const std::string second = m_folder.File("second.flv");
    QueueFlashJob(first);
    QueueFlashJob(second);
    ASSERT_EQ(JobCount(), 2);

    ASSERT_EQ(m_converter->Start(), S_OK);
    ASSERT_TRUE(m_log.WaitFor("OnStop", 1, kBatchTimeout));

    const auto names = EventNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), "OnStart");
    EXPECT_EQ(names.back(), "OnStop");
    for (size_t index = 1; index + 1 < names.size(); ++index)
        EXPECT_EQ(names[index], "OnProgress") << "no error between start and stop";
    const auto stops = m_log.CallsOf("OnStop");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].arguments, (std::vector<EventArgument>{{VT_I4, 0, {}}})) << "all jobs done";

    LONG lastJob = 0;
    for (const EventCall& progress : m_log.CallsOf("OnProgress")) {
        const auto& a = progress.arguments;
        ASSERT_EQ(a.size(), 13u);
        const VARTYPE types[] = {VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I8, VT_I8,
                                 VT_BSTR, VT_BSTR, VT_BOOL, VT_BOOL, VT_I4, VT_I4};
        for (size_t index = 0; index < a.size(); ++index)
            EXPECT_EQ(a[index].type, types[index]) << "argument " << index;
        EXPECT_GE(a[3].number, lastJob) << "jobs in queue order";
        lastJob = static_cast<LONG>(a[3].number);
        EXPECT_EQ(a[4].number, 2) << "jobs in the batch";
        EXPECT_EQ(a[7].text, lastJob == 0 ? first : second);
        EXPECT_EQ(a[8].text, m_input);
        EXPECT_EQ(a[9].number, VARIANT_TRUE) << "a plain file";
        EXPECT_EQ(a[10].number, VARIANT_FALSE) << "no DVD";
    }

    EXPECT_EQ(JobCount(), 0) << "a batch empties the queue";
    EXPECT_EQ(State(), ZRV5_CONVERTER_IDLE);
    for (const std::string& output : {first, second}) {
        SCOPED_TRACE(output);
        const TestSupport::ProbedFile probed = TestSupport::ProbeFile(output);
        ASSERT_TRUE(probed.ok);
        EXPECT_EQ(probed.formatName, "flv");
        EXPECT_NE(probed.Stream("video"), nullptr);
        EXPECT_NE(probed.Stream("audio"), nullptr);
        EXPECT_NEAR(probed.duration, 1.0, 0.15);
    }
}

// The job's text carries no metadata: the converter takes it from the job
// object itself.
TEST_F(ConverterBatchTest, AJobsMetadataReachesTheFile)
{
    CRavloBEProfile profile;
    profile.m_CmFile.eContainerFormat.SelectByValue(CONTAINERFORMAT_MP4);
    profile.m_CmFile.sFileExt.value = "mp4";
    profile.m_CmFile.m_CmVideo.SelectItem("CRavloBECmVideoSettingZRV5", 0, PSFIND_BY_CLASS_NAME);
    profile.m_CmFile.m_CmAudio.SelectItem("CRavloBECmAudioSettingsAACEncoder", 0, PSFIND_BY_CLASS_NAME);
    const std::string output = m_folder.File("tagged.mp4");
    const auto job = MakeJob(SaveToXmlString(&profile), m_input, output);
    ASSERT_TRUE(job);
    ASSERT_EQ(job->SetMetadata(HostBstr("title"), HostBstr("Evening Tide")), S_OK);
    ASSERT_EQ(job->SetMetadata(HostBstr("artist"), HostBstr("The Harbour Band")), S_OK);
    BSTR xml = nullptr;
    ASSERT_EQ(job->GetJobXml(&xml), S_OK);
    ASSERT_EQ(TakeText(xml).find("Evening Tide"), std::string::npos) << "the text leaves the metadata out";
    ASSERT_EQ(m_converter->AddJob(job), S_OK);

    ASSERT_EQ(m_converter->Start(), S_OK);
    ASSERT_TRUE(m_log.WaitFor("OnStop", 1, kBatchTimeout));

    EXPECT_TRUE(m_log.CallsOf("OnError").empty());
    const TestSupport::ProbedFile probed = TestSupport::ProbeFile(output);
    ASSERT_TRUE(probed.ok);
    EXPECT_EQ(probed.tags.count("title") ? probed.tags.at("title") : "", "Evening Tide");
    EXPECT_EQ(probed.tags.count("artist") ? probed.tags.at("artist") : "", "The Harbour Band");
}

TEST_F(ConverterBatchTest, ARunningBatchRefusesChangesAndASecondStart)
{
    QueueFlashJob(m_folder.File("held.flv"));
    m_sink.HoldIn("OnStart");

    ASSERT_EQ(m_converter->Start(), S_OK);
    ASSERT_TRUE(m_log.WaitFor("OnStart", 1, kBatchTimeout));
    EXPECT_EQ(State(), ZRV5_CONVERTER_BUSY);
    EXPECT_EQ(m_converter->Start(), E_ACCESSDENIED);
    EXPECT_EQ(m_converter->ClearJobs(), E_ACCESSDENIED);
    const auto another = MakeJob(SampleProfileXml(SAMPLEPROFILE_FLASH_VIDEO), m_input, m_folder.File("late.flv"));
    ASSERT_TRUE(another);
    EXPECT_EQ(m_converter->AddJob(another), E_ACCESSDENIED);
    EXPECT_EQ(JobCount(), 1);
    m_sink.Open();

    ASSERT_TRUE(m_log.WaitFor("OnStop", 1, kBatchTimeout));
    EXPECT_EQ(m_log.CallsOf("OnStart").size(), 1u) << "one batch";
    EXPECT_EQ(State(), ZRV5_CONVERTER_IDLE);
}

TEST_F(ConverterBatchTest, ReleasingTheConverterDuringABatchWaitsForItsEnd)
{
    QueueFlashJob(m_folder.File("released.flv"));
    m_sink.HoldIn("OnStart");
    ASSERT_EQ(m_converter->Start(), S_OK);
    ASSERT_TRUE(m_log.WaitFor("OnStart", 1, kBatchTimeout));

    std::thread release([&] { m_converter.Reset(); });
    m_sink.Open();
    release.join();
    EXPECT_EQ(m_log.CallsOf("OnStop").size(), 1u) << "the batch ended before the last release returned";
    EXPECT_EQ(m_sink.Refs(), 1) << "the converter gave the sink back";
    EXPECT_EQ(m_canUnloadNow(), S_OK);
}

} // namespace
