// The job object as a host reaches it: made through the loaded module's
// class factory, filled through its interfaces, read back as the XML text
// that the converter parses into a job description.

#include "MediaConverter/IZRV5MediaConverterJob.h"
#include "MediaConverter/MediaConverterClassTable.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CRavloBEJobEntry.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfile.h"
#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"
#include "Ravlo2/Settings/SourceTypeGuids.h"
#include "tests/MediaConverter/LoadedServerFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A profile's text, its container chosen by value.
std::string ProfileXml(LONG container)
{
    CRavloBEProfile profile;
    profile.m_CmFile.eContainerFormat.SelectByValue(container);
    return SaveToXmlString(&profile);
}

// The loader is told which class to expect, and the static_cast relies on that. The caller owns
// the parsed object; a text that cannot be loaded is reported and normally gives null, so tests
// assert the result before they use it.
std::unique_ptr<CRavloBEJobEntry> JobFromXml(const std::string& xml)
{
    CPSDOM* object = nullptr;
    EXPECT_EQ(LoadFromXmlString(&object, xml, CRavloBEJobEntry::kClassName), S_OK) << xml;
    return std::unique_ptr<CRavloBEJobEntry>(static_cast<CRavloBEJobEntry*>(object));
}

// Gives -1 when the job has no format settings or has settings of another class, as dynamic_cast
// answers null in both cases.
LONG ContainerOf(CRavloBEJobEntry& job)
{
    auto* settings = dynamic_cast<CRavloBECmFileFormatSettings*>(job.GetFormatSettings());
    return settings ? settings->eContainerFormat.GetSelectedValue(nullptr) : -1;
}

class JobObjectTest : public LoadedServerTest {
protected:
    void SetUp() override
    {
        LoadedServerTest::SetUp();
        m_job = Create<IZRV5MediaConverterJob>(CLSID_ZRV5MediaConverterJob, IID_IZRV5MediaConverterJob);
        ASSERT_TRUE(m_job);
        // Both pointers lead to the same job object: tests fill it through m_job and read counts,
        // ids and names through m_info.
        ASSERT_EQ(m_job->QueryInterface(IID_IZRV5MediaConverterJobInfo, m_info.ReleaseAndGetVoidAddressOf()), S_OK);
    }
    void TearDown() override
    {
        // Both references are given back before the base fixture's teardown, so the job is not
        // held past it.
        m_info.Reset();
        m_job.Reset();
        LoadedServerTest::TearDown();
    }

    // A failed ASSERT leaves only this helper. The test goes on, and its next SetSourceFile would
    // then report the lack of a profile.
    void GiveProfile(LONG container = CONTAINERFORMAT_MP4)
    {
        ASSERT_EQ(m_job->SetProfileXml(HostBstr(ProfileXml(container))), S_OK);
    }

    std::string JobXml()
    {
        BSTR xml = nullptr;
        EXPECT_EQ(m_job->GetJobXml(&xml), S_OK);
        return TakeText(xml);
    }

    // Every call parses a new, separate object from the current text, so changes made to it do not
    // reach the job under test.
    std::unique_ptr<CRavloBEJobEntry> Job() { return JobFromXml(JobXml()); }

    // Takes either destination getter as a member pointer, so both go through the same checks. A
    // null name becomes "(null)", which keeps it apart from an empty one.
    std::string Destination(HRESULT (IZRV5MediaConverterJobInfo::*getter)(BSTR*, LONG, LONG, LONG, LONG))
    {
        // A non-null start value shows that the getter itself wrote the null.
        BSTR name = reinterpret_cast<BSTR>(1);
        EXPECT_EQ((m_info.Get()->*getter)(&name, 0, 0, 0, 0), S_OK);
        return name ? TakeText(name) : "(null)";
    }

    ComPtr<IZRV5MediaConverterJob> m_job;
    ComPtr<IZRV5MediaConverterJobInfo> m_info;
};

// Seconds become units of 100 ns, and fractions are cut off: 1.23456789 s is 12,345,678.9 units
// and gives 12,345,678. A negative stop selects the whole source and discards the start, so 3 to
// -1 gives 0 and -10,000,000. A DVD number is stored as the title with chapter -1, an audio-CD
// track as the chapter with title 0.
TEST_F(JobObjectTest, EachSourceMethodGivesOneSourceWithOneSegment)
{
    enum class Kind { File, Dvd, AudioCd };
    const struct {
        const char* name;
        Kind kind;
        LONG titleOrTrack;
        double start;
        double stop;
        LONG title;
        LONG chapter;
        GUID fileType;
        LONGLONG rtStart;
        LONGLONG rtStop;
    } cases[] = {
        {"file, under a second from 0", Kind::File, 0, 0, 0.5, 0, -1, GUID_NULL, 0, 5'000'000},
        {"file, exactly one second", Kind::File, 0, 10, 11, 0, -1, GUID_NULL, 100'000'000, 110'000'000},
        {"file, times truncated", Kind::File, 0, 1.23456789, 20.99999999, 0, -1, GUID_NULL, 12'345'678, 209'999'999},
        {"file, negative stop converts all", Kind::File, 0, 3, -1, 0, -1, GUID_NULL, 0, -10'000'000},
        {"file, stop 0 passes", Kind::File, 0, 2.5, 0, 0, -1, GUID_NULL, 25'000'000, 0},
        {"DVD title", Kind::Dvd, 3, 60, 90, 3, -1, GUID_SourceTypeDVDVideo, 600'000'000, 900'000'000},
        {"audio-CD track", Kind::AudioCd, 5, 0, -1, 0, 5, GUID_SourceTypeAudioCD, 0, -10'000'000},
    };
    // One profile serves all rows, and the same job is refilled each time. The source count of 1
    // therefore also shows that a new source replaces the previous one.
    GiveProfile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HostBstr destination("/out/clip.mp4");
        const HostBstr source("/media/source");
        // Starts as a failure, so the check after the switch passes only if one of the three
        // methods was really called.
        HRESULT hr = E_FAIL;
        switch (c.kind) {
        case Kind::File:
            hr = m_job->SetSourceFile(destination, source, c.start, c.stop);
            break;
        case Kind::Dvd:
            hr = m_job->SetDVDSource(destination, source, c.titleOrTrack, c.start, c.stop);
            break;
        case Kind::AudioCd:
            hr = m_job->SetAudioCDSource(destination, source, c.titleOrTrack, c.start, c.stop);
            break;
        }
        ASSERT_EQ(hr, S_OK);

        // The checks read the job after its trip through the XML text, so a value lost in writing
        // or parsing shows as well. The source and segment pointers below point into this object
        // and are valid only while it lives.
        const auto job = Job();
        ASSERT_TRUE(job);
        EXPECT_STREQ(job->GetFileName(), "/out/clip.mp4");
        EXPECT_EQ(ContainerOf(*job), CONTAINERFORMAT_MP4) << "the profile's file settings are copied";
        ASSERT_EQ(job->GetSourceCount(), 1u);
        CRavloBEOneFileSource* one = job->GetSource(0);
        ASSERT_NE(one, nullptr);
        EXPECT_STREQ(one->GetFileName(), "/media/source");
        EXPECT_EQ(one->GetTitle(), c.title);
        EXPECT_EQ(one->GetChapter(), c.chapter);
        EXPECT_EQ(one->guidFileType, c.fileType);
        ASSERT_EQ(one->GetSegmentCount(), 1u);
        // A range shorter than a second is accepted here only because it starts at 0: 0 to 0.5
        // gives 0 and 5,000,000. A stop of 0 is also accepted after a start of 2.5 and is stored
        // as 0.
        EXPECT_EQ(one->GetSegment(0)->rtStart, c.rtStart);
        EXPECT_EQ(one->GetSegment(0)->rtStop, c.rtStop);
        // Setting a source adds no streams by itself; the host has to add each one.
        EXPECT_EQ(job->GetVideoStreamCount() + job->GetAudioStreamCount() + job->GetSubpictureStreamCount(), 0u);
    }
}

TEST_F(JobObjectTest, RangesThatCannotBeConvertedAreRefusedAndChangeNothing)
{
    const struct {
        const char* name;
        double start;
        double stop;
    } cases[] = {
        {"half a second", 10, 10.5},
        {"just under a second", 0.5, 1.4999},
        {"start not a number", kNaN, 20},
        {"stop not a number", 1, kNaN},
        {"endless stop", 0, kInfinity},
        {"stop beyond 64-bit time", 0, 1e300},
        {"start beyond 64-bit time", -1e300, 5},
    };
    GiveProfile();
    // The first source uses other names than the refused ones, so even a call that changed just
    // the destination before failing would alter the text.
    ASSERT_EQ(m_job->SetSourceFile(HostBstr("/out/first.mp4"), HostBstr("/in/first.avi"), 0, -1), S_OK);
    const std::string before = JobXml();
    for (const auto& c : cases) {
        EXPECT_EQ(m_job->SetSourceFile(HostBstr("/out/second.mp4"), HostBstr("/in/second.avi"), c.start, c.stop),
                  E_INVALIDARG)
            << c.name;
        EXPECT_EQ(JobXml(), before) << c.name;
    }
}

// The row with null names expects E_ACCESSDENIED and not E_POINTER, which fixes the order of the
// checks: the missing profile is noticed before the arguments are looked at.
TEST_F(JobObjectTest, WithoutAProfileOnlySubpictureStreamsAreAccepted)
{
    const HostBstr destination("/out/clip.mp4");
    const HostBstr source("/in/clip.avi");
    const struct {
        const char* name;
        std::function<HRESULT()> call;
    } cases[] = {
        {"SetSourceFile", [&] { return m_job->SetSourceFile(destination, source, 0, -1); }},
        {"SetDVDSource", [&] { return m_job->SetDVDSource(destination, source, 1, 0, -1); }},
        {"SetAudioCDSource", [&] { return m_job->SetAudioCDSource(destination, source, 1, 0, -1); }},
        {"AddVideoStream", [&] { return m_job->AddVideoStream(0, FALSE); }},
        {"AddAudioStream", [&] { return m_job->AddAudioStream(0, TRUE); }},
        {"null names", [&] { return m_job->SetSourceFile(nullptr, nullptr, 0, -1); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), E_ACCESSDENIED) << c.name;
    // A subpicture stream takes no settings from the profile, so it can be added without one.
    EXPECT_EQ(m_job->AddSubpictureStream(2, 0), S_OK);
    LONG count = 0;
    EXPECT_EQ(m_info->GetSubpictureStreamCount(&count), S_OK);
    EXPECT_EQ(count, 1);
}

TEST_F(JobObjectTest, NullPointersAreRefusedAndChangeNothing)
{
    GiveProfile();
    // The profile and source are set first so that the calls reach their pointer checks; without a
    // profile the source methods would answer E_ACCESSDENIED. They also give the comparison some
    // content that could change.
    ASSERT_EQ(m_job->SetSourceFile(HostBstr("/out/clip.mp4"), HostBstr("/in/clip.avi"), 0, -1), S_OK);
    const std::string before = JobXml();
    // Where a call takes two strings, the other one is valid, so the refusal can only be due to
    // the null.
    const HostBstr text("text");
    const struct {
        const char* name;
        std::function<HRESULT()> call;
    } cases[] = {
        {"file, no destination", [&] { return m_job->SetSourceFile(nullptr, text, 0, -1); }},
        {"file, no source", [&] { return m_job->SetSourceFile(text, nullptr, 0, -1); }},
        {"DVD, no source", [&] { return m_job->SetDVDSource(text, nullptr, 1, 0, -1); }},
        {"audio CD, no destination", [&] { return m_job->SetAudioCDSource(nullptr, text, 1, 0, -1); }},
        {"profile", [&] { return m_job->SetProfileXml(nullptr); }},
        {"job text", [&] { return m_job->GetJobXml(nullptr); }},
        {"metadata name", [&] { return m_job->SetMetadata(nullptr, text); }},
        {"metadata value", [&] { return m_job->SetMetadata(text, nullptr); }},
        {"destination", [&] { return m_info->GetDestinationFile(nullptr, 0, 0, 0, 0); }},
        {"destination, second slot", [&] { return m_info->GetDestinationFile2(nullptr, 0, 0, 0, 0); }},
        {"video count", [&] { return m_info->GetVideoStreamCount(nullptr); }},
        {"audio count", [&] { return m_info->GetAudioStreamCount(nullptr); }},
        {"subpicture count", [&] { return m_info->GetSubpictureStreamCount(nullptr); }},
        {"video id", [&] { return m_info->GetVideoStreamId(0, nullptr, 0); }},
        {"audio id", [&] { return m_info->GetAudioStreamId(0, nullptr, 0); }},
        {"subpicture id", [&] { return m_info->GetSubpictureStreamId(0, nullptr, 0); }},
    };
    // The id rows ask for index 0 of a job without streams, which would be E_INVALIDARG with a
    // valid pointer. E_POINTER shows that the pointer is checked before the index.
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), E_POINTER) << c.name;
        EXPECT_EQ(JobXml(), before) << c.name;
    }
    // The fixture keeps no intern pointer, so this interface gets its own check after the table.
    ComPtr<IZRV5MediaConverterJobIntern> intern;
    ASSERT_EQ(m_job->QueryInterface(IID_IZRV5MediaConverterJobIntern, intern.ReleaseAndGetVoidAddressOf()), S_OK);
    EXPECT_EQ(intern->GetImpl(nullptr), E_POINTER);
}

// Video and audio ids above 1000 are stored less 1000: 1001 becomes 1 and 1500 becomes 500. 1000
// itself and -3 stay as they are, and a subpicture id is not changed at all, so 1001 remains 1001.
// The flag given with a video or audio stream ends up in the direct-stream setting of that stream
// alone.
TEST_F(JobObjectTest, StreamsTakeTheProfileSettingsAndTheirIds)
{
    GiveProfile();
    ASSERT_EQ(m_job->SetSourceFile(HostBstr("/out/clip.mp4"), HostBstr("/in/clip.vob"), 0, -1), S_OK);
    ASSERT_EQ(m_job->AddVideoStream(1001, TRUE), S_OK);
    ASSERT_EQ(m_job->AddVideoStream(1000, FALSE), S_OK);
    ASSERT_EQ(m_job->AddAudioStream(1500, TRUE), S_OK);
    ASSERT_EQ(m_job->AddAudioStream(-3, FALSE), S_OK);
    ASSERT_EQ(m_job->AddSubpictureStream(1001, 77), S_OK);

    using IdGetter = HRESULT (IZRV5MediaConverterJobInfo::*)(LONG, LONG*, LONG);
    using CountGetter = HRESULT (IZRV5MediaConverterJobInfo::*)(LONG*);
    // Member pointers let the three pairs of getters share one loop. The ids are listed in the
    // order in which the streams were added.
    const struct {
        const char* name;
        CountGetter count;
        IdGetter id;
        std::vector<LONG> ids;
    } lists[] = {
        {"video", &IZRV5MediaConverterJobInfo::GetVideoStreamCount, &IZRV5MediaConverterJobInfo::GetVideoStreamId,
         {1, 1000}},
        {"audio", &IZRV5MediaConverterJobInfo::GetAudioStreamCount, &IZRV5MediaConverterJobInfo::GetAudioStreamId,
         {500, -3}},
        {"subpicture", &IZRV5MediaConverterJobInfo::GetSubpictureStreamCount,
         &IZRV5MediaConverterJobInfo::GetSubpictureStreamId, {1001}},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        LONG count = -1;
        ASSERT_EQ((m_info.Get()->*list.count)(&count), S_OK);
        // An ASSERT, because the loop below uses the count to index the expected ids.
        ASSERT_EQ(count, static_cast<LONG>(list.ids.size()));
        for (LONG i = 0; i < count; ++i) {
            LONG id = 0;
            EXPECT_EQ((m_info.Get()->*list.id)(i, &id, 0), S_OK);
            EXPECT_EQ(id, list.ids[static_cast<size_t>(i)]) << "index " << i;
        }
        // Tries the first index past the end, the one after it and a negative one. The start value
        // 12345 must survive, since a refused call may not write to the caller's variable.
        for (LONG index : {count, count + 1, -1}) {
            LONG id = 12345;
            EXPECT_EQ((m_info.Get()->*list.id)(index, &id, 0), E_INVALIDARG) << "index " << index;
            EXPECT_EQ(id, 12345) << "index " << index;
        }
    }

    // Each stream holds the profile's settings as they were when it came.
    const auto job = Job();
    ASSERT_TRUE(job);
    // These pointers belong to the parsed job above and stay valid only as long as it does.
    const struct {
        CRavloBEDestStream* stream;
        const char* settingsClass;
        bool direct;
    } streams[] = {
        {job->GetVideoStream(0), CRavloBECmVideoSettings::kClassName, true},
        {job->GetVideoStream(1), CRavloBECmVideoSettings::kClassName, false},
        {job->GetAudioStream(0), CRavloBECmAudioSettings::kClassName, true},
        {job->GetAudioStream(1), CRavloBECmAudioSettings::kClassName, false},
    };
    for (const auto& s : streams) {
        ASSERT_NE(s.stream, nullptr);
        // The cast gives null both for a stream without settings and for settings of another kind,
        // so the ASSERT below also protects the call on the object in the line after it.
        auto* settings = dynamic_cast<CCodecListSettingsBase*>(s.stream->ocStreamSettings.GetObject());
        ASSERT_NE(settings, nullptr) << s.settingsClass;
        // The cast only proves the common base class; the class name tells video settings from
        // audio settings.
        EXPECT_EQ(s.stream->ocStreamSettings.GetObject()->GetClassName(), s.settingsClass);
        // Both streams of a kind come from the same profile but carry different flags, so each
        // must have its own copy of the settings. With a shared object the second call would have
        // changed the first stream too.
        EXPECT_EQ(settings->bDirectStream.GetValue(), s.direct) << s.settingsClass;
        EXPECT_FALSE(s.stream->bMixIntoVideoStream);
    }
    CRavloBEDestStream* subpicture = job->GetSubpictureStream(0);
    ASSERT_NE(subpicture, nullptr);
    // The subpicture is mixed into the video instead of being encoded on its own, which fits its
    // empty settings below.
    EXPECT_TRUE(subpicture->bMixIntoVideoStream);
    EXPECT_EQ(subpicture->ocStreamSettings.GetObject(), nullptr);
    EXPECT_EQ(subpicture->GetStreamID(), 1001);
}

// The job is fresh, without profile or source, so even index 0 lies past the end. The 9 must still
// be there after all three refusals.
TEST_F(JobObjectTest, IdGettersOfAnEmptyJobRefuseEveryIndex)
{
    LONG id = 9;
    EXPECT_EQ(m_info->GetVideoStreamId(0, &id, 0), E_INVALIDARG);
    EXPECT_EQ(m_info->GetAudioStreamId(0, &id, 0), E_INVALIDARG);
    EXPECT_EQ(m_info->GetSubpictureStreamId(0, &id, 0), E_INVALIDARG);
    EXPECT_EQ(id, 9);
}

// One stream of each kind is added so that every list has something to lose. The second source
// comes through another method than the first, so the emptying is not tied to SetSourceFile. The
// profile survives, as the DVD call succeeds without a new one.
TEST_F(JobObjectTest, ANewSourceEmptiesTheJob)
{
    GiveProfile();
    ASSERT_EQ(m_job->SetSourceFile(HostBstr("/out/a.mp4"), HostBstr("/in/a.avi"), 0, -1), S_OK);
    ASSERT_EQ(m_job->AddVideoStream(0, FALSE), S_OK);
    ASSERT_EQ(m_job->AddAudioStream(1, FALSE), S_OK);
    ASSERT_EQ(m_job->AddSubpictureStream(2, 0), S_OK);
    ASSERT_EQ(m_job->SetDVDSource(HostBstr("/out/b.mp4"), HostBstr("/dvd"), 2, 0, -1), S_OK);

    const auto job = Job();
    ASSERT_TRUE(job);
    EXPECT_STREQ(job->GetFileName(), "/out/b.mp4");
    EXPECT_EQ(job->GetSourceCount(), 1u);
    EXPECT_EQ(job->GetVideoStreamCount() + job->GetAudioStreamCount() + job->GetSubpictureStreamCount(), 0u);
}

// Before a source is set the getters succeed with a null name, not an empty string and not an
// error. Both getters give the same name.
TEST_F(JobObjectTest, DestinationFileIsNullUntilASourceGivesIt)
{
    EXPECT_EQ(Destination(&IZRV5MediaConverterJobInfo::GetDestinationFile), "(null)");
    EXPECT_EQ(Destination(&IZRV5MediaConverterJobInfo::GetDestinationFile2), "(null)");
    GiveProfile();
    // Two-byte and three-byte UTF-8 characters and a space, to exercise the way from UTF-8 to
    // BSTR, into the XML text and back.
    const std::string name = "/out/Sommer \xC3\xBC\xC3\x9F \xE6\x97\xA5.mp4";
    ASSERT_EQ(m_job->SetSourceFile(HostBstr(name), HostBstr("/in/clip.avi"), 0, -1), S_OK);
    EXPECT_EQ(Destination(&IZRV5MediaConverterJobInfo::GetDestinationFile), name);
    EXPECT_EQ(Destination(&IZRV5MediaConverterJobInfo::GetDestinationFile2), name);
    const auto job = Job();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->m_sFileName, name) << "non-ASCII names survive the XML text";
}

// The two errors separate two cases: text that loads as an object of another class gives
// E_INVALIDARG, while text that cannot be loaded at all gives E_FAIL, the empty text included.
TEST_F(JobObjectTest, TextThatIsNotAProfileKeepsThePreviousProfile)
{
    CRavloBEThreeProfilesSet set;
    CRavloBEJobEntry entry;
    const struct {
        const char* name;
        std::string text;
        HRESULT expected;
    } cases[] = {
        {"three-profile set", SaveToXmlString(&set), E_INVALIDARG},
        {"job description", SaveToXmlString(&entry), E_INVALIDARG},
        {"not XML", "this is not a profile", E_FAIL},
        {"unknown root", "<NoSuchClass a=\"1\"/>", E_FAIL},
        {"empty", "", E_FAIL},
    };
    GiveProfile(CONTAINERFORMAT_FLV);
    for (const auto& c : cases) {
        EXPECT_EQ(m_job->SetProfileXml(HostBstr(c.text)), c.expected) << c.name;
        // Setting a source copies the file settings of the current profile into the job. Repeating
        // it after each refused text makes the job show which profile is in force.
        ASSERT_EQ(m_job->SetSourceFile(HostBstr("/out/a.flv"), HostBstr("/in/a.avi"), 0, -1), S_OK) << c.name;
        const auto job = Job();
        ASSERT_TRUE(job);
        EXPECT_EQ(ContainerOf(*job), CONTAINERFORMAT_FLV) << c.name;
    }
    // A container different from FLV, so the last check cannot pass with the old profile still in
    // place.
    GiveProfile(CONTAINERFORMAT_AVI);
    ASSERT_EQ(m_job->SetSourceFile(HostBstr("/out/a.avi"), HostBstr("/in/a.avi"), 0, -1), S_OK);
    // The parsed job is a temporary that lives until the end of this statement, long enough for
    // ContainerOf to read it.
    EXPECT_EQ(ContainerOf(*Job()), CONTAINERFORMAT_AVI) << "a new profile replaces the old one";
}

TEST_F(JobObjectTest, ResetDropsTheProfileAndEmptiesTheJob)
{
    GiveProfile();
    ASSERT_EQ(m_job->SetSourceFile(HostBstr("/out/a.mp4"), HostBstr("/in/a.avi"), 0, -1), S_OK);
    ASSERT_EQ(m_job->AddVideoStream(0, FALSE), S_OK);
    ASSERT_EQ(m_job->Reset(), S_OK);

    const auto job = Job();
    ASSERT_TRUE(job);
    // The name is null again, as in a job that never had a source, and not an empty string.
    EXPECT_EQ(job->GetFileName(), nullptr);
    EXPECT_EQ(job->GetSourceCount(), 0u);
    EXPECT_EQ(job->GetVideoStreamCount(), 0u);
    EXPECT_EQ(job->GetFormatSettings(), nullptr);
    // The parsed job does not show the profile itself. This refusal is the proof that Reset
    // dropped it, since the same call succeeded above.
    EXPECT_EQ(m_job->SetSourceFile(HostBstr("/out/a.mp4"), HostBstr("/in/a.avi"), 0, -1), E_ACCESSDENIED);
}

// Two reads in a row must give the same text, so that writing the XML does not alter the job. The
// stream added afterwards must join the first one, giving 2.
TEST_F(JobObjectTest, ReadingTheJobLeavesItAsItWas)
{
    GiveProfile();
    ASSERT_EQ(m_job->SetSourceFile(HostBstr("/out/a.mp4"), HostBstr("/in/a.avi"), 5, 65), S_OK);
    ASSERT_EQ(m_job->AddAudioStream(1, FALSE), S_OK);
    const std::string first = JobXml();
    EXPECT_EQ(JobXml(), first);
    ASSERT_EQ(m_job->AddAudioStream(2, FALSE), S_OK);
    EXPECT_EQ(Job()->GetAudioStreamCount(), 2u) << "a read job can still be edited";
}

TEST_F(JobObjectTest, AnswersItsThreeInterfacesAsOneObject)
{
    const InterfaceAnswer answers[] = {
        {"job", IID_IZRV5MediaConverterJob, S_OK},
        {"info", IID_IZRV5MediaConverterJobInfo, S_OK},
        {"intern", IID_IZRV5MediaConverterJobIntern, S_OK},
        {"unknown", IID_IUnknown, S_OK},
        {"class factory", IID_IClassFactory, E_NOINTERFACE},
        {"persist", IID_IPersist, E_NOINTERFACE},
    };
    ExpectInterfaceAnswers(m_job, answers);
    // The info interface's Reserved answers S_OK, unlike the methods of that name on the converter
    // and its state, which give E_NOTIMPL.
    EXPECT_EQ(m_info->Reserved(1, 2, 3, 4), S_OK);
    ComPtr<IZRV5MediaConverterJobIntern> intern;
    ASSERT_EQ(m_job->QueryInterface(IID_IZRV5MediaConverterJobIntern, intern.ReleaseAndGetVoidAddressOf()), S_OK);
    void* impl = nullptr;
    EXPECT_EQ(intern->GetImpl(&impl), S_OK);
    EXPECT_NE(impl, nullptr);
}

// Goes through the life of an aggregated job: refused for any interface but IUnknown, created,
// used through the outer object and taken apart again.
TEST_F(JobObjectTest, AnAggregatedJobAnswersThroughItsOuterObject)
{
    TestOuterObject outer;
    void* inner = nullptr;
    // While aggregating, COM permits only IUnknown, because the outer object needs the inner one's
    // non-delegating unknown. The refusal must also leave the result pointer null.
    EXPECT_EQ(CreateObject(CLSID_ZRV5MediaConverterJob, &outer, IID_IZRV5MediaConverterJob, &inner), E_NOINTERFACE);
    EXPECT_EQ(inner, nullptr);
    ASSERT_EQ(CreateObject(CLSID_ZRV5MediaConverterJob, &outer, IID_IUnknown, &inner), S_OK);
    // From here the outer object holds the inner reference and can pass on queries it does not
    // answer itself, such as the one below for the job interface.
    outer.SetInner(static_cast<IUnknown*>(inner));

    ComPtr<IZRV5MediaConverterJob> job;
    ASSERT_EQ(outer.QueryInterface(IID_IZRV5MediaConverterJob, job.ReleaseAndGetVoidAddressOf()), S_OK);
    // One reference is the outer object's own and the other came with the job pointer, whose
    // AddRef and Release are delegated.
    EXPECT_EQ(outer.Refs(), 2) << "the job's reference is the outer object's";
    ComPtr<IUnknown> identity;
    ASSERT_EQ(job->QueryInterface(IID_IUnknown, identity.ReleaseAndGetVoidAddressOf()), S_OK);
    EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(&outer));
    identity.Reset();

    // The profile comes first, as for a job of its own; aggregation does not change the rules of
    // the methods.
    ASSERT_EQ(job->SetProfileXml(HostBstr(ProfileXml(CONTAINERFORMAT_MP4))), S_OK);
    EXPECT_EQ(job->SetSourceFile(HostBstr("/out/a.mp4"), HostBstr("/in/a.avi"), 0, -1), S_OK);
    // The job pointer leads into the inner object, so it is released before ReleaseInner. The
    // count then returns to the outer object's own 1.
    job.Reset();
    EXPECT_EQ(outer.Refs(), 1);
    outer.ReleaseInner();
}

} // namespace
