/*
 * Checks the XML text form of property objects in both directions: the exact text that saving
 * gives, what loading makes of complete, partial and malformed documents, and how cloning behaves.
 * Tests either save an object and compare the text, or load a document and check the members. The
 * constant kSourceText ties the two directions together, since the same string is expected from
 * saving and is fed back into loading. Objects are created by class name while loading, so the
 * fixture registers the test classes before its tests run.
 */
#include "TestClasses.h"

#include "Ravlo2/PropertySystem/PSXmlText.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class XmlText : public ::testing::Test {
protected:
    // GoogleTest calls this once per test suite, and BrokenDocument inherits it as a suite of its
    // own, so RegisterTestClasses has to tolerate a second call in one run.
    static void SetUpTestSuite() { RegisterTestClasses(); }

    // T's class name is passed as the expected class, so a document with another root comes back
    // as null. That check is what makes the static_cast valid. The caller owns the result.
    template <class T>
    static std::unique_ptr<T> Load(const std::string& text)
    {
        CPSDOM* object = nullptr;
        if (FAILED(LoadFromXmlString(&object, text, T::kClassName)))
            return nullptr;
        return std::unique_ptr<T>(static_cast<T*>(object));
    }
};

void MakeSourceWithOneSegment(TestSource& source)
{
    source.sFileName = "C:\\in.avi";
    source.lTitle = 1;
    source.lChapter = -1;
    auto* segment = new TestSegment;
    segment->rtStart = 0;
    segment->rtStop = 100000000;
    EXPECT_EQ(source.vInpSegments.AddItem(segment), S_OK);
}

// Keys stand in alphabetical order, not in order of assignment. An item element is named with v, a
// four-digit position and the class name, so the first segment becomes v0000TestSegment;
// m_vsItemsName repeats that name and closes it with ;A_Z. MakeSourceWithOneSegment must stay in
// step with these values.
const char kSourceText[] =
    "<TestSource guidFileType=\"{00000000-0000-0000-0000-000000000000}\" lChapter=\"-1\" lTitle=\"1\" "
    "sFileName=\"C:\\in.avi\"><vInpSegments m_lChoice=\"-1\" m_vsItemsName=\"v0000TestSegment;A_Z\">"
    "<v0000TestSegment cMetaArtist=\"\" cMetaComment=\"\" cMetaTitle=\"\" dwType=\"0\" rtStart=\"0\" "
    "rtStop=\"100000000\" vBookmark=\"\"/></vInpSegments></TestSource>";

TEST_F(XmlText, SourceWithOneSegmentGivesThreeNestedElementsInKeyOrder)
{
    TestSource source;
    MakeSourceWithOneSegment(source);
    EXPECT_EQ(SaveToXmlString(&source), kSourceText);
}

TEST_F(XmlText, SourceReadsBackEqual)
{
    auto source = Load<TestSource>(kSourceText);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->sFileName, "C:\\in.avi");
    EXPECT_EQ(source->lTitle, 1);
    EXPECT_EQ(source->lChapter, -1);
    ASSERT_EQ(source->vInpSegments.GetCount(), 1u);
    auto* segment = dynamic_cast<TestSegment*>(source->vInpSegments.GetItem(0));
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->rtStart, 0);
    EXPECT_EQ(segment->rtStop, 100000000);
    EXPECT_EQ(SaveToXmlString(source.get()), kSourceText);
}

// The content sits one level deeper, under its plain class name without the v0000 prefix that
// vector items get. settings is a local object, so the container must not end up deleting the
// pointer passed to SetObject.
TEST_F(XmlText, StreamContainerNamesItsContentClass)
{
    TestStream stream;
    stream.lStreamID = 1;
    TestSegment settings;
    settings.rtStart = 5;
    ASSERT_EQ(stream.ocStreamSettings.SetObject(&settings), S_OK);
    EXPECT_EQ(SaveToXmlString(&stream),
              "<TestStream bMixIntoVideoStream=\"0\" lStreamID=\"1\"><ocStreamSettings AATypeName=\"TestSegment\">"
              "<TestSegment cMetaArtist=\"\" cMetaComment=\"\" cMetaTitle=\"\" dwType=\"0\" rtStart=\"5\" "
              "rtStop=\"-1\" vBookmark=\"\"/></ocStreamSettings></TestStream>");
}

TEST_F(XmlText, EmptyContainerWritesAnEmptyTypeNameAndNoChild)
{
    TestStream stream;
    EXPECT_EQ(SaveToXmlString(&stream), "<TestStream bMixIntoVideoStream=\"0\" lStreamID=\"-1\">"
                                        "<ocStreamSettings AATypeName=\"\"/></TestStream>");
}

TEST_F(XmlText, ContainerContentReadsBackAsAnEqualCopy)
{
    auto stream = Load<TestStream>("<TestStream lStreamID=\"2\"><ocStreamSettings AATypeName=\"TestSegment\">"
                                   "<TestSegment rtStop=\"9\" vBookmark=\"1;2;\"/></ocStreamSettings></TestStream>");
    ASSERT_TRUE(stream);
    auto* content = dynamic_cast<TestSegment*>(stream->ocStreamSettings.GetObject());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->rtStop, 9);
    EXPECT_EQ(content->vBookmark, (std::vector<LONGLONG>{1, 2}));
    EXPECT_EQ(stream->ocStreamSettings.AATypeName, "TestSegment");
}

TEST_F(XmlText, ContainerOfAnUnregisteredClassStaysEmptyWithTheNameStored)
{
    auto stream = Load<TestStream>("<TestStream><ocStreamSettings AATypeName=\"NoSuchClass\">"
                                   "<NoSuchClass a=\"1\"/></ocStreamSettings></TestStream>");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->ocStreamSettings.GetObject(), nullptr);
    EXPECT_EQ(stream->ocStreamSettings.AATypeName, "NoSuchClass");
}

// Absence means different things at the two levels. A missing attribute is read as empty text and
// overwrites the member, so lChapter becomes 0. A missing child element is not read at all, so the
// vector keeps its choice of -1.
TEST_F(XmlText, MissingAttributesReadAsEmptyTextAndMissingElementsKeepTheMember)
{
    TestSource constructed;
    constructed.vInpSegments.SetChoice(0);
    auto source = Load<TestSource>("<TestSource lTitle=\"4\"/>");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->lChapter, 0);
    EXPECT_EQ(source->lTitle, 4);
    EXPECT_EQ(source->vInpSegments.m_lChoice, -1);

    auto all = Load<TestAllTypes>("<TestAllTypes/>");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->sText, "");
    EXPECT_EQ(all->wsText, u"");
    EXPECT_EQ(all->lNumber, 0);
    EXPECT_EQ(all->dwNumber, 0u);
    EXPECT_EQ(all->llNumber, 0);
    EXPECT_EQ(all->dNumber, 0);
    EXPECT_FALSE(all->bFlag);
    EXPECT_EQ(all->guid, GUID_NULL);
    EXPECT_TRUE(all->vLongs.empty());
    EXPECT_TRUE(all->vInt64s.empty());
}

TEST_F(XmlText, EveryScalarTypeRoundTrips)
{
    TestAllTypes all;
    // An XML parser turns raw tabs and line breaks inside an attribute into spaces, so these
    // characters come back intact only if saving writes them as character references.
    all.sText = "quote\" amp& lt< gt> apos' tab\t lf\n cr\r end";
    all.wsText = u"K\u00f6ln \u6771\u4eac \U0001F600";
    all.lNumber = -2147483647 - 1;
    all.dwNumber = 4294967295u;
    all.iNumber = 12;
    all.llNumber = -9223372036854775807LL - 1;
    all.dNumber = 29.97;
    all.bFlag = false;
    all.guid = {0xA01568C0, 0x0E4C, 0x4859, {0xAC, 0x97, 0xA9, 0x21, 0x23, 0x9A, 0x99, 0x92}};
    all.vLongs = {1, -2, 3};
    all.vInt64s = {10000000000LL};
    all.vsNames.Items() = {"a", "", "c"};
    const BYTE bytes[] = {0, 1, 2, 250, 251};
    all.bbData.SetData(bytes, 5);

    const std::string text = SaveToXmlString(&all);
    // The unsigned value is written as a signed number, so 4294967295 appears as -1 and has to
    // wrap back when it is read.
    EXPECT_NE(text.find("dwNumber=\"-1\""), std::string::npos);
    auto copy = Load<TestAllTypes>(text);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->sText, all.sText);
    EXPECT_EQ(copy->wsText, all.wsText);
    EXPECT_EQ(copy->lNumber, all.lNumber);
    EXPECT_EQ(copy->dwNumber, all.dwNumber);
    EXPECT_EQ(copy->iNumber, all.iNumber);
    EXPECT_EQ(copy->llNumber, all.llNumber);
    EXPECT_DOUBLE_EQ(copy->dNumber, all.dNumber);
    EXPECT_EQ(copy->bFlag, all.bFlag);
    EXPECT_EQ(copy->guid, all.guid);
    EXPECT_EQ(copy->vLongs, all.vLongs);
    EXPECT_EQ(copy->vInt64s, all.vInt64s);
    EXPECT_EQ(copy->vsNames.Items(), all.vsNames.Items());
    EXPECT_EQ(copy->bbData.GetData(), all.bbData.GetData());
    EXPECT_EQ(SaveToXmlString(copy.get()), text);
}

TEST_F(XmlText, ReadingIgnoresOrderAndUnknownParts)
{
    auto source = Load<TestSource>("<TestSource unknown=\"1\" sFileName=\"b\" lTitle=\"2\"><other/>"
                                   "<vInpSegments m_lChoice=\"0\"/></TestSource>");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->sFileName, "b");
    EXPECT_EQ(source->lTitle, 2);
    EXPECT_EQ(source->vInpSegments.m_lChoice, 0);
}

struct BrokenCase {
    const char* name;
    const char* text;
    const char* expectedClass;
    HRESULT result;
};

// GoogleTest finds this overload through the namespace of BrokenCase, so it has to stay beside
// that type. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os)
{
    PrintSafeName(c.name, os);
}

class BrokenDocument : public XmlText, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenDocument, LoadGivesTheNamedResultAndCreateGivesNull)
{
    // The value 1 is a marker that is not dereferenced. It separates an output that was set to
    // null, as on a class mismatch, from one left alone, as on E_FAIL. Callers therefore have to
    // check the result before the pointer.
    CPSDOM* object = reinterpret_cast<CPSDOM*>(0x1);
    const HRESULT hr = LoadFromXmlString(&object, GetParam().text, GetParam().expectedClass);
    EXPECT_EQ(hr, GetParam().result);
    if (hr == E_INVALIDARG) {
        EXPECT_EQ(object, nullptr);
    } else if (FAILED(hr)) {
        EXPECT_EQ(object, reinterpret_cast<CPSDOM*>(0x1));
    }
    if (SUCCEEDED(hr))
        delete object;
    // CreateFromXmlString takes no expected class, so the WrongClass text is a valid document for
    // it. The null check is limited to the E_FAIL cases for that reason.
    if (GetParam().result == E_FAIL) {
        EXPECT_EQ(CreateFromXmlString(GetParam().text), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDocument,
    ::testing::Values(BrokenCase{"NotXml", "notxml", nullptr, E_FAIL}, BrokenCase{"Empty", "", nullptr, E_FAIL},
                      BrokenCase{"Unclosed", "<TestSource sFileName=\"a\">", nullptr, E_FAIL},
                      BrokenCase{"TwoRoots", "<TestSource/><TestSource/>", nullptr, E_FAIL},
                      BrokenCase{"Unregistered", "<NoSuchClass a=\"1\"/>", nullptr, E_FAIL},
                      BrokenCase{"CaseDiffers", "<testsource/>", nullptr, E_FAIL},
                      BrokenCase{"WrongClass", kSourceText, "TestStream", E_INVALIDARG},
                      BrokenCase{"RightClass", kSourceText, "TestSource", S_OK},
                      BrokenCase{"AnyClass", kSourceText, nullptr, S_OK}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST_F(XmlText, NullPointersAreRefused)
{
    EXPECT_EQ(LoadFromXmlString(nullptr, kSourceText, nullptr), E_POINTER);
    EXPECT_EQ(SaveToXmlString(nullptr), "");
    TestSource source;
    EXPECT_EQ(CloneObject(nullptr, &source), E_POINTER);
    CPSDOM* copy = reinterpret_cast<CPSDOM*>(0x1);
    EXPECT_EQ(CloneObject(&copy, nullptr), E_POINTER);
}

// Saves under a name that no creator serves.
class Unregistered : public CPSPersistable<Unregistered> {
public:
    static constexpr const char* kClassName = "UnregisteredClone";
    static void DescribeProperties(CPSPropertyMapBuilder<Unregistered>&) {}
    std::string GetClassName() override { return "NeverRegistered"; }
};

// Loading a document of an unknown class gives E_FAIL and leaves the output alone, whereas cloning
// such an object gives E_INVALIDARG and clears it.
TEST_F(XmlText, CloneOfAnUnregisteredClassIsInvalidArgWithNullOut)
{
    Unregistered source;
    CPSDOM* copy = reinterpret_cast<CPSDOM*>(0x1);
    EXPECT_EQ(CloneObject(&copy, &source), E_INVALIDARG);
    EXPECT_EQ(copy, nullptr);
}

TEST_F(XmlText, CloneIsADeepCopy)
{
    TestSource source;
    MakeSourceWithOneSegment(source);
    CPSDOM* copy = nullptr;
    ASSERT_EQ(CloneObject(&copy, &source), S_OK);
    // Takes ownership before the assertions below, because a failing ASSERT returns from the test
    // at once.
    std::unique_ptr<CPSDOM> owned(copy);
    auto* clone = dynamic_cast<TestSource*>(copy);
    ASSERT_TRUE(clone);
    ASSERT_EQ(clone->vInpSegments.GetCount(), 1u);
    EXPECT_NE(clone->vInpSegments.GetItem(0), source.vInpSegments.GetItem(0));
    EXPECT_EQ(SaveToXmlString(clone), kSourceText);
}

// Integers beyond a type's range are clamped to the nearest limit, so lNumber 99999999999 becomes
// 2147483647, and list entries are clamped one by one. A double overflows to infinity, and an
// incomplete GUID reads as GUID_NULL.
TEST_F(XmlText, TruncatedByteBufferAndOutOfRangeNumbersLoadWithoutHarm)
{
    auto all = Load<TestAllTypes>("<TestAllTypes bbData=\"0000010\" lNumber=\"99999999999\" dwNumber=\"-1\" "
                                  "iNumber=\"-99999999999\" llNumber=\"-99999999999999999999999\" dNumber=\"1e999\" "
                                  "vLongs=\"99999999999;-5;\" guid=\"{12345678-1234\"/>");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->bbData.GetLength(), 0);
    EXPECT_EQ(all->lNumber, 2147483647);
    EXPECT_EQ(all->dwNumber, 4294967295u);
    EXPECT_EQ(all->iNumber, -2147483647 - 1);
    EXPECT_EQ(all->llNumber, -9223372036854775807LL - 1);
    EXPECT_TRUE(std::isinf(all->dNumber));
    EXPECT_EQ(all->vLongs, (std::vector<LONG>{2147483647, -5}));
    EXPECT_EQ(all->guid, GUID_NULL);

    auto shortBuffer = Load<TestAllTypes>("<TestAllTypes bbData=\"0000000538G0\"/>");
    ASSERT_TRUE(shortBuffer);
    // Five bytes are announced but the text ends after three, and the rest is filled with zeros.
    EXPECT_EQ(shortBuffer->bbData.GetData(), (std::vector<BYTE>{1, 2, 3, 0, 0}));
}

} // namespace
