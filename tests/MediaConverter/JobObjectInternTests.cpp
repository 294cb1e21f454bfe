// The job object as the module's own converter reaches it: the object
// itself through GetImpl, with the metadata that its XML text leaves out;
// and one job filled from several host threads at once.

#include "MediaConverter/CZRV5MediaConverterJobImpl.h"
#include "MediaConverter/MCBstrText.h"
#include "MediaConverter/MediaConverterClass.h"
#include "Platform/Com/Bstr.h"
#include "Platform/Com/ComPtr.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "tests/MediaConverter/KitTestFixture.h"

#include <array>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Owns a BSTR made from UTF-8 text, for use as a temporary argument. The string lives until the
// end of the full expression, so a method that wants to keep it has to copy it. Copying this class
// is disabled because two owners would free the same string.
class Text {
public:
    explicit Text(const std::string& text) { MCNewBstr(text, &m_text); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { SysFreeString(m_text); }
    operator BSTR() const { return m_text; }

private:
    BSTR m_text = nullptr;
};

class JobInternTest : public KitTest {
protected:
    void SetUp() override
    {
        HRESULT hr = E_FAIL;
        CMCUnknown* object = CreateMCObject<CZRV5MediaConverterJobImpl>(nullptr, &hr);
        ASSERT_EQ(hr, S_OK);
        ASSERT_NE(object, nullptr);
        // Creation itself leaves no reference; the one taken by this query is the first, and m_job
        // owns it. From here on m_job alone keeps the object alive.
        ASSERT_EQ(object->NonDelegatingQueryInterface(IID_IZRV5MediaConverterJob, m_job.ReleaseAndGetVoidAddressOf()),
                  S_OK);
        // A default profile is enough, but there has to be one: without it the job refuses sources
        // as well as video and audio streams.
        CRavloBEProfile profile;
        ASSERT_EQ(m_job->SetProfileXml(Text(SaveToXmlString(&profile))), S_OK);
    }
    void TearDown() override
    {
        m_job.Reset();
        KitTest::TearDown();
    }

    // The pointer is borrowed. The intern reference ends with this function, and the object lives
    // on only through m_job. A cast from void* adjusts nothing, so GetImpl has to give the address
    // of the implementation class itself and not that of one of its interfaces.
    CZRV5MediaConverterJobImpl* Impl()
    {
        ComPtr<IZRV5MediaConverterJobIntern> intern;
        EXPECT_EQ(m_job->QueryInterface(IID_IZRV5MediaConverterJobIntern, intern.ReleaseAndGetVoidAddressOf()), S_OK);
        void* impl = nullptr;
        EXPECT_EQ(intern->GetImpl(&impl), S_OK);
        return static_cast<CZRV5MediaConverterJobImpl*>(impl);
    }

    // The metadata items as the converter would copy them.
    std::vector<std::pair<std::string, std::string>> Metadata()
    {
        CZRV5MediaConverterJobImpl* impl = Impl();
        // The comment object belongs to the job entry, so the job's lock is held from before it is
        // fetched until the last item is copied. The returned strings are independent of the job.
        CPSAutoLock guard(impl->JobLock());
        CRavloMediaComment* comment = impl->JobEntry().GetMediaComment();
        ULONG count = 0;
        EXPECT_EQ(comment->GetCount(&count), S_OK);
        std::vector<std::pair<std::string, std::string>> items;
        for (ULONG i = 0; i < count; ++i) {
            // Both buffers have the sizes the comment class states for its items, and are zeroed
            // anew for each item, so a failed GetItem yields empty strings and not the previous
            // item's text.
            std::array<char, CRavloMediaComment::kItemNameBufferChars> name{};
            std::array<char, CRavloMediaComment::kItemValueBufferChars> value{};
            EXPECT_EQ(comment->GetItem(i, name.data(), value.data()), S_OK);
            items.emplace_back(name.data(), value.data());
        }
        return items;
    }

    ComPtr<IZRV5MediaConverterJob> m_job;
};

using Items = std::vector<std::pair<std::string, std::string>>;

TEST_F(JobInternTest, GetImplGivesTheObjectItselfWithoutAReference)
{
    ComPtr<IZRV5MediaConverterJobIntern> intern;
    ASSERT_EQ(m_job->QueryInterface(IID_IZRV5MediaConverterJobIntern, intern.ReleaseAndGetVoidAddressOf()), S_OK);
    void* impl = nullptr;
    ASSERT_EQ(intern->GetImpl(&impl), S_OK);
    // The casts go from the interface to the implementation class and adjust the address if the
    // interface is not at its start. Comparing with the bare interface pointer could fail for the
    // very same object.
    EXPECT_EQ(impl, static_cast<CZRV5MediaConverterJobImpl*>(static_cast<IZRV5MediaConverterJob*>(m_job.Get())));
    // AddRef is called for the count it returns: m_job, the intern pointer and this call make 3.
    // The Release below takes the extra one back.
    const ULONG refs = m_job->AddRef();
    EXPECT_EQ(refs, 3u) << "the job and the intern pointer hold one each, GetImpl none";
    m_job->Release();
}

TEST_F(JobInternTest, MetadataTravelsBesideTheJobText)
{
    ASSERT_EQ(m_job->SetSourceFile(Text("/out/a.mp4"), Text("/in/a.avi"), 0, -1), S_OK);
    ASSERT_EQ(m_job->SetMetadata(Text("title"), Text("First")), S_OK);
    ASSERT_EQ(m_job->SetMetadata(Text("artist"), Text("B\xC3\xA9la")), S_OK);
    ASSERT_EQ(m_job->SetMetadata(Text("title"), Text("Second")), S_OK);
    // The replaced title also keeps its first place, ahead of the artist that was added after it.
    EXPECT_EQ(Metadata(), (Items{{"title", "Second"}, {"artist", "B\xC3\xA9la"}})) << "an equal name is replaced";

    BSTR xml = nullptr;
    ASSERT_EQ(m_job->GetJobXml(&xml), S_OK);
    const std::string text = MCNarrowText(xml);
    SysFreeString(xml);
    EXPECT_EQ(text.find("Second"), std::string::npos) << "the text carries no metadata";

    ASSERT_EQ(m_job->ClearMetadata(), S_OK);
    EXPECT_TRUE(Metadata().empty());
    // This item is there to give the next SetSourceFile something to drop; it also shows that an
    // empty value is accepted.
    ASSERT_EQ(m_job->SetMetadata(Text("album"), Text("")), S_OK);
    ASSERT_EQ(m_job->SetSourceFile(Text("/out/b.mp4"), Text("/in/b.avi"), 0, -1), S_OK);
    EXPECT_TRUE(Metadata().empty()) << "a new source empties the job";
}

using JobThreadTest = JobInternTest;

// Four threads add 25 streams each to one job while they also read its count and its text, so
// writers and readers overlap. If two additions interfered, the final count would fall short of
// 100.
TEST_F(JobThreadTest, StreamsAddedFromSeveralThreadsAreAllKept)
{
    constexpr int kThreads = 4;
    constexpr int kStreams = 25;
    ASSERT_EQ(m_job->SetSourceFile(Text("/out/a.mp4"), Text("/in/a.avi"), 0, -1), S_OK);
    ComPtr<IZRV5MediaConverterJobInfo> info;
    ASSERT_EQ(m_job->QueryInterface(IID_IZRV5MediaConverterJobInfo, info.ReleaseAndGetVoidAddressOf()), S_OK);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it. Everything
        // else is captured by reference and stays valid, since the threads are joined before the
        // test returns.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kStreams; ++i) {
                // The ids do not overlap between threads: thread 2 at i = 3 adds 2 * 25 + 3 = 53.
                EXPECT_EQ(m_job->AddAudioStream(t * kStreams + i, FALSE), S_OK);
                // The count is not compared here, as other threads may be adding streams at the
                // same moment; only the success of the call is certain.
                LONG count = 0;
                EXPECT_EQ(info->GetAudioStreamCount(&count), S_OK);
                BSTR xml = nullptr;
                EXPECT_EQ(m_job->GetJobXml(&xml), S_OK);
                SysFreeString(xml);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Read only after all threads have been joined, when the number is final.
    LONG count = 0;
    ASSERT_EQ(info->GetAudioStreamCount(&count), S_OK);
    EXPECT_EQ(count, kThreads * kStreams);
}

} // namespace
