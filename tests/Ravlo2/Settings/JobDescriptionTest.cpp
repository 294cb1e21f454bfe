/*
 * Builds job descriptions out of sources, segments and output streams and checks them through
 * their accessors and their saved XML text. The fixture registers the test classes and supplies an
 * example source, which the tests load back, copy and put into jobs. Two objects usually count as
 * equal when SaveToXmlString gives the same text for both. That text leaves out a job's media
 * comment, so tests that care about metadata ask for its items separately. Two parameterized
 * suites cover the total duration of a job and the sorting of a source by its file type GUID.
 */
#include "SettingsRoundTrip.h"

#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CRavloBEJobEntry.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Times count steps of 100 nanoseconds, so the example segment, which stops at 100000000, lasts
// ten seconds.
constexpr LONGLONG kSecond = 10000000;

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Keeps document order, so one comparison with a literal list checks names, values and order
// together, and an unexpected extra attribute fails it too.
Attributes AttributesOf(const pugi::xml_node& node)
{
    Attributes attributes;
    for (const pugi::xml_attribute& attribute : node.attributes())
        attributes.emplace_back(attribute.name(), attribute.value());
    return attributes;
}

class JobDescription : public ::testing::Test {
protected:
    // gtest calls this before each test of the fixture and of JobDurations, which derives from it,
    // so the registration has to tolerate being repeated in one process.
    void SetUp() override { RegisterSettingsTestClasses(); }

    // Returns a new source owned by the caller, with the chapter left at its constructed -1.
    // Several tests repeat the file name, the title and the stop time as literals, so a change
    // here must be carried over to them.
    static std::unique_ptr<CRavloBEOneFileSource> ExampleSource()
    {
        auto source = std::make_unique<CRavloBEOneFileSource>();
        EXPECT_EQ(source->SetFileName("C:\\in.avi"), S_OK);
        source->lTitle = 1;
        CRavloBESourceSegment segment;
        segment.rtStart = 0;
        segment.rtStop = 100000000;
        // Passing the address of a local works because AddSegment stores a copy.
        EXPECT_EQ(source->AddSegment(&segment), S_OK);
        return source;
    }
};

TEST_F(JobDescription, SourceWithOneSegmentHasTheDocumentedText)
{
    auto source = ExampleSource();
    const std::string text = SaveToXmlString(source.get());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str())) << text;

    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "CRavloBEOneFileSource");
    // Untouched members are written too: the file type as the zero GUID and the chapter as -1. The
    // names come out in alphabetical order.
    EXPECT_EQ(AttributesOf(root), (Attributes{{"guidFileType", "{00000000-0000-0000-0000-000000000000}"},
                                      {"lChapter", "-1"}, {"lTitle", "1"}, {"sFileName", "C:\\in.avi"}}));
    ASSERT_EQ(std::distance(root.children().begin(), root.children().end()), 1);

    const pugi::xml_node segments = root.first_child();
    EXPECT_STREQ(segments.name(), "vInpSegments");
    // The vector lists its item in m_vsItemsName, and the child element checked below must carry
    // the same name as that entry.
    EXPECT_EQ(AttributesOf(segments),
        (Attributes{{"m_lChoice", "-1"}, {"m_vsItemsName", "v0000CRavloBESourceSegment;A_Z"}}));
    ASSERT_EQ(std::distance(segments.children().begin(), segments.children().end()), 1);

    const pugi::xml_node segment = segments.first_child();
    EXPECT_STREQ(segment.name(), "v0000CRavloBESourceSegment");
    EXPECT_EQ(AttributesOf(segment), (Attributes{{"cMetaArtist", ""}, {"cMetaComment", ""}, {"cMetaTitle", ""},
                                         {"dwType", "0"}, {"rtStart", "0"}, {"rtStop", "100000000"},
                                         {"vBookmark", ""}}));
    // The bookmark list is written as an attribute, so a segment has no child elements.
    EXPECT_TRUE(segment.first_child().empty());
}

TEST_F(JobDescription, ExampleLoadsBackOnlyAsItsOwnClass)
{
    auto source = ExampleSource();
    const std::string text = SaveToXmlString(source.get());

    CPSDOM* loaded = nullptr;
    ASSERT_EQ(LoadFromXmlString(&loaded, text, "CRavloBEOneFileSource"), S_OK);
    // The caller owns the loaded object. The pointer is taken over before the next ASSERT, which
    // could otherwise leave the test and leak it.
    std::unique_ptr<CPSDOM> owner(loaded);
    auto* copy = dynamic_cast<CRavloBEOneFileSource*>(loaded);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetFileName(), "C:\\in.avi");
    EXPECT_EQ(copy->GetTitle(), 1);
    EXPECT_EQ(copy->GetChapter(), -1);
    ASSERT_EQ(copy->GetSegmentCount(), 1u);
    EXPECT_EQ(copy->GetSegment(0)->rtStop, 100000000);
    // Saving the loaded object again must reproduce the text exactly, which also covers members
    // not read individually above.
    EXPECT_EQ(SaveToXmlString(copy), text);

    // Starts as a non-null marker, so the null check below proves that a refused load resets the
    // output pointer.
    CPSDOM* wrong = reinterpret_cast<CPSDOM*>(&owner);
    // The text itself is well formed; it is refused because its root class differs from the
    // requested one.
    EXPECT_EQ(LoadFromXmlString(&wrong, text, "CRavloBEProfile"), E_INVALIDARG);
    EXPECT_EQ(wrong, nullptr);
}

TEST_F(JobDescription, MissingPartsReadAsEmptyOrKeepTheConstructedState)
{
    const std::string withoutChapter = "<CRavloBEOneFileSource lTitle=\"2\" sFileName=\"a.mpg\"/>";
    // No expected class is passed here: the root element's name decides what is built, hence the
    // cast and null check that follow.
    std::unique_ptr<CPSDOM> object(CreateFromXmlString(withoutChapter));
    auto* source = dynamic_cast<CRavloBEOneFileSource*>(object.get());
    ASSERT_NE(source, nullptr);
    // A missing attribute reads as the empty text, not as the constructor's -1.
    EXPECT_EQ(source->GetChapter(), 0);
    EXPECT_EQ(source->GetTitle(), 2);
    // With no guidFileType in the text, the type matches none of the special ones and the source
    // counts as a plain file.
    EXPECT_EQ(source->IsPlainFile(), S_OK);
    // A missing vector element leaves the vector as constructed.
    EXPECT_EQ(source->GetSegmentCount(), 0u);
    EXPECT_EQ(source->vInpSegments.m_lChoice, -1);

    std::unique_ptr<CPSDOM> segment(CreateFromXmlString("<CRavloBESourceSegment rtStop=\"5\"/>"));
    auto* read = dynamic_cast<CRavloBESourceSegment*>(segment.get());
    ASSERT_NE(read, nullptr);
    // The absent rtStart reads as 0, so the range counts as set and its duration is 5 - 0 = 5.
    EXPECT_EQ(read->rtStart, 0);
    EXPECT_EQ(read->GetDuration(), 5);
}

// The outer list of sources holds one list per source, with a start/stop pair for each segment. So
// {} is a job without a source, while {{}} is a job with one source that has no segment. An
// expected value of -1 means that no total is known.
struct DurationCase {
    const char* name;
    std::vector<std::vector<std::pair<LONGLONG, LONGLONG>>> sources;
    LONGLONG expected;
};

// gtest finds this overload through the argument's namespace and prints the case name in messages
// instead of the raw bytes.
void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.name; }

class JobDurations : public JobDescription, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(JobDurations, SumOnlyWhenEveryRangeIsSet)
{
    CRavloBEJobEntry job;
    for (const auto& ranges : GetParam().sources) {
        // Source and segment go out of scope in their loops before the total is read, so the job
        // depends on the copies made by the Add calls.
        CRavloBEOneFileSource source;
        for (const auto& [start, stop] : ranges) {
            CRavloBESourceSegment segment;
            segment.rtStart = start;
            segment.rtStop = stop;
            ASSERT_EQ(source.AddSegment(&segment), S_OK);
        }
        ASSERT_EQ(job.AddSource(&source), S_OK);
    }
    EXPECT_EQ(job.GetTotalDuration(), GetParam().expected);
}

// One bad range spoils the whole total: SetThenUnset has ten valid seconds, yet the unset second
// segment makes the result -1. TwoSources adds 5 + 2 + 5 seconds to 120000000; the gap between its
// second source's ranges does not count. SumBeyond64Bits would reach 0xE000000000000000, above the
// signed maximum 0x7FFFFFFFFFFFFFFF, and must give -1 instead of a wrapped number.
INSTANTIATE_TEST_SUITE_P(Cases, JobDurations,
    ::testing::Values(DurationCase{"NoSource", {}, -1},
        DurationCase{"SourceWithoutSegment", {{}}, -1},
        DurationCase{"EmptyRange", {{{0, 0}}}, -1},
        DurationCase{"StopBeforeStart", {{{5, 4}}}, -1},
        DurationCase{"UnsetStart", {{{-1, 10 * kSecond}}}, -1},
        DurationCase{"SetThenUnset", {{{0, 10 * kSecond}, {-1, -1}}}, -1},
        DurationCase{"OneRange", {{{kSecond, 3 * kSecond}}}, 2 * kSecond},
        DurationCase{"TwoSources", {{{0, 5 * kSecond}}, {{0, 2 * kSecond}, {10 * kSecond, 15 * kSecond}}},
            120000000},
        DurationCase{"SecondSourceUnset", {{{0, 5 * kSecond}}, {{-1, -1}}}, -1},
        DurationCase{"SumBeyond64Bits",
            {{{0, 0x7000000000000000}}, {{0, 0x7000000000000000}}}, -1}),
    [](const ::testing::TestParamInfo<DurationCase>& info) { return std::string(info.param.name); });

TEST_F(JobDescription, ItemsOfAnotherClassAreNotSourcesOrSegments)
{
    CRavloBEJobEntry job;
    CRavloBEDestStream stream;
    // The temporary source is destroyed at the end of this statement, so the job must have its own
    // copy by then.
    ASSERT_EQ(job.AddSource(ExampleSource().get()), S_OK);
    // Going to the vector directly skips the typed AddSource. The new object is handed over and
    // not deleted here, unlike the borrowed pointers given to the Add methods.
    ASSERT_EQ(job.m_vSegments.AddItem(new CRavloBEDestStream(stream)), S_OK);
    // The count includes items of a foreign class, but GetSource returns null for them, just as it
    // does for index 2 past the end. A loop up to GetSourceCount therefore has to check each
    // pointer.
    EXPECT_EQ(job.GetSourceCount(), 2u);
    EXPECT_NE(job.GetSource(0), nullptr);
    EXPECT_EQ(job.GetSource(1), nullptr);
    EXPECT_EQ(job.GetSource(2), nullptr);
    // The first source alone would give 100000000. The foreign item is not skipped but makes the
    // total unknown, and a source treats a foreign segment the same way below.
    EXPECT_EQ(job.GetTotalDuration(), -1);

    ASSERT_EQ(job.m_vVideoStreams.AddItem(new CRavloBESourceSegment()), S_OK);
    EXPECT_EQ(job.GetVideoStreamCount(), 1u);
    EXPECT_EQ(job.GetVideoStream(0), nullptr);

    CRavloBEOneFileSource source;
    ASSERT_EQ(source.vInpSegments.AddItem(new CRavloBEDestStream(stream)), S_OK);
    EXPECT_EQ(source.GetSegment(0), nullptr);
    EXPECT_EQ(source.GetDuration(), -1);
}

TEST_F(JobDescription, NamesRefuseNullAndEmptyNameReadsAsNull)
{
    CRavloBEJobEntry job;
    // A job without a name returns null, while a source without one returns an empty string, so
    // callers need a different check for each.
    EXPECT_EQ(job.GetFileName(), nullptr);
    ASSERT_EQ(job.SetName("out.avi"), S_OK);
    EXPECT_STREQ(job.GetFileName(), "out.avi");
    // The call reports E_POINTER, but the earlier name is gone afterwards; a refused null does not
    // preserve the old value. SetFileName behaves alike below.
    EXPECT_EQ(job.SetName(nullptr), E_POINTER);
    EXPECT_EQ(job.GetFileName(), nullptr);

    CRavloBEOneFileSource source;
    ASSERT_EQ(source.SetFileName("in.avi"), S_OK);
    EXPECT_EQ(source.SetFileName(nullptr), E_POINTER);
    EXPECT_STREQ(source.GetFileName(), "");

    EXPECT_EQ(job.AddSource(nullptr), E_POINTER);
    EXPECT_EQ(job.AddVideoStream(nullptr), E_POINTER);
    EXPECT_EQ(job.AddAudioStream(nullptr), E_POINTER);
    EXPECT_EQ(job.AddSubpictureStream(nullptr), E_POINTER);
    EXPECT_EQ(source.AddSegment(nullptr), E_POINTER);
    EXPECT_EQ(job.SetMetadataEntries(nullptr), E_POINTER);
    EXPECT_EQ(job.SetFormatSettings(nullptr), E_POINTER);
    // A zero sum shows that the refused adds left no item in the four lists.
    EXPECT_EQ(job.GetSourceCount() + job.GetVideoStreamCount() + job.GetAudioStreamCount() +
                  job.GetSubpictureStreamCount(),
        0u);
}

// The four results answer yes with S_OK and no with S_FALSE. Both are success codes, so a caller
// must compare with S_OK; SUCCEEDED would accept either.
struct SourceTypeCase {
    const char* name;
    GUID type;
    HRESULT dvd;
    HRESULT audioCD;
    HRESULT dvdVR;
    HRESULT plain;
};

void PrintTo(const SourceTypeCase& c, std::ostream* os) { *os << c.name; }

// Does without the fixture and its class registration, since these checks load no XML.
class SourceTypes : public ::testing::TestWithParam<SourceTypeCase> {};

TEST_P(SourceTypes, OnlyTheThreeSourceTypesAreSpecial)
{
    const SourceTypeCase& c = GetParam();
    CRavloBEOneFileSource source;
    source.SetFileType(c.type);
    EXPECT_EQ(source.IsDVD(), c.dvd);
    EXPECT_EQ(source.IsAudioCD(), c.audioCD);
    EXPECT_EQ(source.IsDVDVR(), c.dvdVR);
    EXPECT_EQ(source.IsPlainFile(), c.plain);
}

// Matches the DVD video type except for the last byte, 0xE2 instead of 0xE1, so a comparison that
// stops early would be caught.
constexpr GUID kOtherType = {0xBD40C5F0, 0xDD12, 0x49E6, {0x93, 0xB4, 0x55, 0x3F, 0x02, 0x5E, 0x4A, 0xE2}};

// Plain is the fallback answer: it holds for the zero GUID and also for a type that is merely
// unknown.
INSTANTIATE_TEST_SUITE_P(Cases, SourceTypes,
    ::testing::Values(SourceTypeCase{"Zero", GUID_NULL, S_FALSE, S_FALSE, S_FALSE, S_OK},
        SourceTypeCase{"DVDVideo", GUID_SourceTypeDVDVideo, S_OK, S_FALSE, S_FALSE, S_FALSE},
        SourceTypeCase{"AudioCD", GUID_SourceTypeAudioCD, S_FALSE, S_OK, S_FALSE, S_FALSE},
        SourceTypeCase{"DVDVR", GUID_SourceTypeDVDVR, S_FALSE, S_FALSE, S_OK, S_FALSE},
        SourceTypeCase{"NearDVDVideo", kOtherType, S_FALSE, S_FALSE, S_FALSE, S_OK}),
    [](const ::testing::TestParamInfo<SourceTypeCase>& info) { return std::string(info.param.name); });

TEST_F(JobDescription, SourceTypeGuidsHaveTheirRegistryText)
{
    CRavloBEOneFileSource source;
    // Pins the constants by their saved form. If one changed, existing XML text would no longer
    // match it and such a source would count as a plain file.
    const std::pair<GUID, const char*> types[] = {
        {GUID_SourceTypeDVDVideo, "{BD40C5F0-DD12-49E6-93B4-553F025E4AE1}"},
        {GUID_SourceTypeAudioCD, "{754DBBCE-B312-4E0D-9A78-372C9F6736A6}"},
        {GUID_SourceTypeDVDVR, "{A01568C0-0E4C-4859-AC97-A921239A9992}"},
    };
    for (const auto& [type, text] : types) {
        source.SetFileType(type);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(SaveToXmlString(&source).c_str()));
        EXPECT_STREQ(doc.document_element().attribute("guidFileType").value(), text);
    }
}

TEST_F(JobDescription, AddsStoreIndependentCopies)
{
    CRavloBEJobEntry job;
    auto source = ExampleSource();
    ASSERT_EQ(job.AddSource(source.get()), S_OK);
    // Changes the original at two depths, inside its segment vector and in its own name, so that a
    // shallow copy would show below.
    source->GetSegment(0)->rtStop = 1;
    ASSERT_EQ(source->SetFileName("changed.avi"), S_OK);

    CRavloBEOneFileSource* stored = job.GetSource(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, source.get());
    EXPECT_STREQ(stored->GetFileName(), "C:\\in.avi");
    EXPECT_EQ(stored->GetSegment(0)->rtStop, 100000000);

    CRavloBESourceSegment segment;
    segment.vBookmark = {1, 2};
    segment.cMetaTitle = "T";
    // The stored source already has the example's segment, so this one gets index 1. Its bookmarks
    // stay {1, 2} after the original list is cleared: index 1 gives 2, and index 2 is past the end
    // and gives null.
    ASSERT_EQ(stored->AddSegment(&segment), S_OK);
    segment.vBookmark.clear();
    ASSERT_NE(stored->GetSegment(1)->GetBookmark(1), nullptr);
    EXPECT_EQ(*stored->GetSegment(1)->GetBookmark(1), 2);
    EXPECT_EQ(stored->GetSegment(1)->GetBookmark(2), nullptr);
    EXPECT_EQ(stored->GetSegment(1)->cMetaTitle, "T");

    CRavloBEDestStream stream;
    stream.lStreamID = 4;
    stream.bMixIntoVideoStream = true;
    // The settings slot accepts objects of different classes, so a segment can serve here; reading
    // it back needs a cast.
    CRavloBESourceSegment settings;
    settings.rtStart = 77;
    ASSERT_EQ(stream.ocStreamSettings.SetObject(&settings), S_OK);
    ASSERT_EQ(job.AddSubpictureStream(&stream), S_OK);
    // Two copies are tested at once: the one made by SetObject, by changing settings, and the one
    // made with the stream, by clearing its slot. If either were shared, 77 would be lost.
    settings.rtStart = 0;
    stream.ocStreamSettings.Clear();
    CRavloBEDestStream* storedStream = job.GetSubpictureStream(0);
    ASSERT_NE(storedStream, nullptr);
    EXPECT_EQ(storedStream->GetStreamID(), 4);
    EXPECT_TRUE(storedStream->bMixIntoVideoStream);
    auto* storedSettings = dynamic_cast<CRavloBESourceSegment*>(storedStream->ocStreamSettings.GetObject());
    ASSERT_NE(storedSettings, nullptr);
    EXPECT_EQ(storedSettings->rtStart, 77);
}

TEST_F(JobDescription, SegmentAssignCopiesEveryField)
{
    CRavloBESourceSegment source;
    source.cMetaArtist = "A";
    source.cMetaTitle = "T";
    source.cMetaComment = "C";
    source.vBookmark = {3};
    source.rtStart = 1;
    source.rtStop = 2;
    source.dwType = 9;
    CRavloBESourceSegment target;
    // Different bookmarks beforehand show that Assign replaces the list instead of appending to
    // it.
    target.vBookmark = {7, 8};
    target.Assign(source);
    // Assigning an object to itself must not empty its fields before they are read.
    target.Assign(target);
    EXPECT_EQ(SaveToXmlString(&target), SaveToXmlString(&source));
}

TEST_F(JobDescription, AssignAndCopyAreDeepAndCarryTheMetadata)
{
    CRavloBEJobEntry job;
    ASSERT_EQ(job.SetName("out.mp4"), S_OK);
    ASSERT_EQ(job.AddSource(ExampleSource().get()), S_OK);
    CRavloBESourceSegment format;
    format.rtStop = 12;
    ASSERT_EQ(job.SetFormatSettings(&format), S_OK);
    CRavloBEDestStream stream;
    ASSERT_EQ(job.AddAudioStream(&stream), S_OK);
    ASSERT_EQ(job.GetMediaComment()->SetItem("title", "T"), S_OK);

    CRavloBEJobEntry target;
    // The target starts with a name, a video stream and an artist entry of its own, so anything
    // Assign fails to replace shows up below.
    ASSERT_EQ(target.SetName("old.avi"), S_OK);
    ASSERT_EQ(target.AddVideoStream(&stream), S_OK);
    ASSERT_EQ(target.GetMediaComment()->SetItem("artist", "old"), S_OK);
    target.Assign(job);

    CRavloBEJobEntry copy(job);
    for (CRavloBEJobEntry* result : {&target, &copy}) {
        EXPECT_EQ(SaveToXmlString(result), SaveToXmlString(&job));
        // Equal text together with different addresses is what proves a deep copy.
        EXPECT_NE(result->GetSource(0), job.GetSource(0));
        EXPECT_NE(result->GetFormatSettings(), job.GetFormatSettings());
        EXPECT_EQ(result->GetVideoStreamCount(), 0u);
        char value[CRavloMediaComment::kValueBufferChars];
        ASSERT_EQ(result->GetMediaComment()->GetValue("title", value), S_OK);
        EXPECT_STREQ(value, "T");
        // Asking for a missing item gives E_INVALIDARG, so the target's old artist entry was
        // removed and not merged.
        EXPECT_EQ(result->GetMediaComment()->GetValue("artist", value), E_INVALIDARG);
    }
}

TEST_F(JobDescription, XmlCarriesThePersistedMembersButNoMetadata)
{
    CRavloBEJobEntry job;
    ASSERT_EQ(job.SetName("out.mp4"), S_OK);
    ASSERT_EQ(job.AddSource(ExampleSource().get()), S_OK);
    ASSERT_EQ(job.GetMediaComment()->SetItem("title", "T"), S_OK);
    const std::string text = SaveToXmlString(&job);
    // The search is case sensitive: lTitle and cMetaTitle in the embedded source do not match, but
    // the metadata key would.
    EXPECT_EQ(text.find("title"), std::string::npos);

    CPSDOM* loaded = nullptr;
    ASSERT_EQ(LoadFromXmlString(&loaded, text, "CRavloBEJobEntry"), S_OK);
    std::unique_ptr<CPSDOM> owner(loaded);
    // A static cast is enough, because the load has already insisted on this class name.
    auto* read = static_cast<CRavloBEJobEntry*>(loaded);
    EXPECT_EQ(SaveToXmlString(read), text);
    // The non-zero start proves that the zero checked below was written by GetCount.
    ULONG count = 5;
    ASSERT_EQ(read->GetMediaComment()->GetCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(read->GetTotalDuration(), 100000000);
}

TEST_F(JobDescription, SetMetadataEntriesReplacesTheItems)
{
    CRavloBEJobEntry job;
    ASSERT_EQ(job.GetMediaComment()->SetItem("artist", "old"), S_OK);
    CRavloMediaComment given;
    ASSERT_EQ(given.SetItem("comment", "new"), S_OK);
    ASSERT_EQ(job.SetMetadataEntries(&given), S_OK);
    // Changing the given object after the call shows that the job keeps its own copy of the items.
    ASSERT_EQ(given.SetItem("comment", "changed later"), S_OK);
    char value[CRavloMediaComment::kValueBufferChars];
    EXPECT_EQ(job.GetMediaComment()->GetValue("artist", value), E_INVALIDARG);
    ASSERT_EQ(job.GetMediaComment()->GetValue("comment", value), S_OK);
    EXPECT_STREQ(value, "new");
}

TEST_F(JobDescription, ClearEmptiesEverything)
{
    CRavloBEJobEntry job;
    ASSERT_EQ(job.SetName("out.mp4"), S_OK);
    ASSERT_EQ(job.AddSource(ExampleSource().get()), S_OK);
    CRavloBEDestStream stream;
    ASSERT_EQ(job.AddVideoStream(&stream), S_OK);
    ASSERT_EQ(job.AddAudioStream(&stream), S_OK);
    ASSERT_EQ(job.AddSubpictureStream(&stream), S_OK);
    ASSERT_EQ(job.SetFormatSettings(&stream), S_OK);
    ASSERT_EQ(job.GetMediaComment()->SetItem("title", "T"), S_OK);

    job.Clear();
    EXPECT_EQ(job.GetFileName(), nullptr);
    EXPECT_EQ(job.GetFormatSettings(), nullptr);
    EXPECT_EQ(job.GetSourceCount() + job.GetVideoStreamCount() + job.GetAudioStreamCount() +
                  job.GetSubpictureStreamCount(),
        0u);
    ULONG count = 1;
    ASSERT_EQ(job.GetMediaComment()->GetCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    // Comparing with a newly built job also catches saved members that the accessors above do not
    // reveal.
    EXPECT_EQ(SaveToXmlString(&job), SaveToXmlString(std::make_unique<CRavloBEJobEntry>().get()));
}

} // namespace
