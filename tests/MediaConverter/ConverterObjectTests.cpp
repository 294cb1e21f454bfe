// The converter's methods as a host calls them through the loaded module,
// without running a batch: argument checks, the refusals a host sees, the
// interfaces the object answers, and the module's count while parts of it
// live.

#include "MediaConverter/IZRV5MediaConverterSampleProfile.h"
#include "MediaConverter/MediaConverterClassTable.h"
#include "Ravlo2/Engine/BatchEncoderEnumeratorInterfaces.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/Dispatch.h"
#include "Platform/Win32/CodePageText.h"
#include "tests/MediaConverter/ConverterHostFixture.h"
#include "tests/MediaConverter/TestSinks.h"
#include "tests/Support/FixtureRecipes.h"
#include "tests/Support/TemporaryFolder.h"

#include <cstdlib>
#include <functional>

namespace {

using ConverterObjectTest = ConverterHostTest;

// Queries the converter anew on each call. The result is a counted reference of its own, so a
// caller that keeps it also keeps the converter alive.
ComPtr<IZRV5MediaConverterState> StateOf(IZRV5MediaConverter* converter)
{
    ComPtr<IZRV5MediaConverterState> state;
    EXPECT_EQ(converter->QueryInterface(IID_IZRV5MediaConverterState, state.ReleaseAndGetVoidAddressOf()), S_OK);
    return state;
}

// All rows run on one converter, one after the other. The later row that starts without jobs
// therefore also depends on the refused AddJob and AddJobXml calls having queued nothing.
TEST_F(ConverterObjectTest, EachMethodAnswersAHostAsDocumented)
{
    const struct {
        const char* name;
        std::function<HRESULT(IZRV5MediaConverter*)> call;
        HRESULT expected;
    } cases[] = {
        {"ClearJobs of an empty queue", [](auto* c) { return c->ClearJobs(); }, S_OK},
        {"AddJob of null", [](auto* c) { return c->AddJob(nullptr); }, E_POINTER},
        {"AddJobXml of null", [](auto* c) { return c->AddJobXml(nullptr); }, E_POINTER},
        {"AddJobXml of text that is no XML", [](auto* c) { return c->AddJobXml(HostBstr("no <xml")); }, E_FAIL},
        {"AddJobXml with another root", [](auto* c) { return c->AddJobXml(HostBstr("<CRavloBEProfile/>")); },
         E_INVALIDARG},
        {"AddJobXml of a job without a source",
         [](auto* c) { return c->AddJobXml(HostBstr("<CRavloBEJobEntry/>")); }, E_INVALIDARG},
        {"GetJobCount into null", [](auto* c) { return c->GetJobCount(nullptr); }, E_FAIL},
        {"put_StringValue of null", [](auto* c) { return c->put_StringValue(nullptr); }, E_POINTER},
        {"get_StringValue into null", [](auto* c) { return c->get_StringValue(nullptr); }, E_POINTER},
        {"Start without jobs", [](auto* c) { return c->Start(); }, E_INVALIDARG},
        {"Stop while idle", [](auto* c) { return c->Stop(); }, S_FALSE},
        {"Reserved", [](auto* c) { return c->Reserved(); }, E_NOTIMPL},
        {"GetState into null", [](auto* c) { return StateOf(c)->GetState(nullptr); }, E_POINTER},
        {"the state's Reserved",
         [](auto* c) { return StateOf(c)->Reserved(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13); }, E_NOTIMPL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(m_converter), c.expected);
        // Checked after each row, not once at the end, so a call that queues a job or leaves the
        // idle state is reported under its own name.
        EXPECT_EQ(JobCount(), 0) << "nothing is queued";
        EXPECT_EQ(State(), ZRV5_CONVERTER_IDLE);
    }
}

// A job object of another making: it hands out the text of a real job, or
// a failure, and answers no interface of the module's own.
class ForeignJob final : public IZRV5MediaConverterJob, public TestCountedObject {
public:
    // The source is held as a plain pointer without a reference, so the real job has to outlive
    // this object.
    ForeignJob(IZRV5MediaConverterJob* source, HRESULT textResult) : m_source(source), m_textResult(textResult) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // The job's intern interface is refused too, so the converter cannot get at an
        // implementation object through GetImpl and has to work from the text.
        if (riid != IID_IUnknown && riid != IID_IZRV5MediaConverterJob)
            return E_NOINTERFACE;
        *ppv = static_cast<IZRV5MediaConverterJob*>(this);
        // The caller gets a counted reference, which it has to release; the test later compares
        // the count to see that the converter did so.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return Up(); }
    STDMETHODIMP_(ULONG) Release() override { return Down(); }
    STDMETHODIMP GetJobXml(BSTR* xml) override
    {
        // The chosen failure comes back before the real job is asked, and the caller's pointer
        // stays untouched.
        if (FAILED(m_textResult))
            return m_textResult;
        return m_source->GetJobXml(xml);
    }
    // The remaining methods all refuse, so whatever the converter queues can only have come from
    // GetJobXml.
    STDMETHODIMP SetSourceFile(BSTR, BSTR, double, double) override { return E_NOTIMPL; }
    STDMETHODIMP SetDVDSource(BSTR, BSTR, LONG, double, double) override { return E_NOTIMPL; }
    STDMETHODIMP SetAudioCDSource(BSTR, BSTR, LONG, double, double) override { return E_NOTIMPL; }
    STDMETHODIMP AddVideoStream(LONG, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP AddAudioStream(LONG, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP AddSubpictureStream(LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetProfileXml(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP Reset() override { return E_NOTIMPL; }
    STDMETHODIMP SetMetadata(BSTR, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP ClearMetadata() override { return E_NOTIMPL; }

private:
    IZRV5MediaConverterJob* const m_source;
    const HRESULT m_textResult;
};

TEST_F(ConverterObjectTest, AJobOfAnotherMakingIsQueuedFromItsText)
{
    const std::string input = TestSupport::FixturePath(TestSupport::Fixture::WriterAviMpeg4Mp3);
    ASSERT_FALSE(input.empty());
    // Declared outside the loop because each ForeignJob points to it without holding a reference.
    const auto real = MakeJob(SampleProfileXml(SAMPLEPROFILE_FLASH_VIDEO), input, "/tmp/foreign.flv");
    ASSERT_TRUE(real);
    const struct {
        const char* name;
        HRESULT textResult;
        HRESULT expected;
        LONG queued;
    } cases[] = {
        {"its text is read", S_OK, S_OK, 1},
        {"its failure to give the text is returned", E_ACCESSDENIED, E_ACCESSDENIED, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForeignJob job(real, c.textResult);
        EXPECT_EQ(m_converter->AddJob(&job), c.expected);
        EXPECT_EQ(JobCount(), c.queued);
        // The job is a local of this round, so a pointer kept by the converter would dangle in the
        // next one. The single count left is the object's own.
        EXPECT_EQ(job.Refs(), 1) << "the converter holds the job only during the call";
        // Empties the queue between the rows: the first leaves one job, and the second expects a
        // count of 0.
        EXPECT_EQ(m_converter->ClearJobs(), S_OK);
    }
}

TEST_F(ConverterObjectTest, TheStringValueIsKeptAsACopyThoughTheSetterAnswersNotImplemented)
{
    // The pointer starts as a non-null dummy, so finding null afterwards proves that the getter
    // wrote it. The dummy is never read or freed.
    BSTR value = reinterpret_cast<BSTR>(1);
    ASSERT_EQ(m_converter->get_StringValue(&value), S_OK);
    EXPECT_EQ(value, nullptr) << "no value at first";

    // Each round replaces the value of the one before. The empty text in the middle would expose a
    // setter that ignores empty input, because "abc" would then still be read.
    for (const char* text : {"abc", "", "a longer second value"}) {
        SCOPED_TRACE(text);
        {
            // The block ends the life of the caller's string before the value is read, so the
            // getter can only succeed from a copy that the converter made. E_NOTIMPL is the
            // expected answer even though the value is stored.
            const HostBstr given(text);
            EXPECT_EQ(m_converter->put_StringValue(given), E_NOTIMPL);
        }
        BSTR first = nullptr;
        BSTR second = nullptr;
        ASSERT_EQ(m_converter->get_StringValue(&first), S_OK);
        // Both copies are fetched before either is freed. Freed in between, the first address
        // could be handed out again and the comparison would say nothing.
        ASSERT_EQ(m_converter->get_StringValue(&second), S_OK);
        EXPECT_NE(first, second) << "each read is a new copy";
        EXPECT_EQ(TakeText(first), text);
        EXPECT_EQ(TakeText(second), text);
    }
}

TEST_F(ConverterObjectTest, AnswersItsInterfacesAndNotTheEnginesOwn)
{
    const InterfaceAnswer answers[] = {
        {"IUnknown", IID_IUnknown, S_OK},
        {"IZRV5MediaConverter", IID_IZRV5MediaConverter, S_OK},
        {"IZRV5MediaConverterState", IID_IZRV5MediaConverterState, S_OK},
        {"IConnectionPointContainer", IID_IConnectionPointContainer, S_OK},
        {"IDispatch", IID_IDispatch, E_NOINTERFACE},
        {"the job's interface", IID_IZRV5MediaConverterJob, E_NOINTERFACE},
        {"the engine's destination formats", IID_IBEDestFormatsEnumerator, E_NOINTERFACE},
        {"the engine's video encoders", IID_IBEVideoEncodersEnumerator, E_NOINTERFACE},
    };
    ExpectInterfaceAnswers(m_converter, answers);
    // A null result pointer gives E_POINTER even for an interface that the object does answer.
    EXPECT_EQ(m_converter->QueryInterface(IID_IZRV5MediaConverter, nullptr), E_POINTER);
}

// The references are given up one by one: the converter pointer, then the state part, then the
// connection point. After each step the module is asked whether it could be unloaded, and only the
// last may give S_OK.
TEST_F(ConverterObjectTest, TheModuleStaysWhileAnyPartOfTheConverterLives)
{
    ComPtr<IConnectionPoint> point = EventPoint();
    ASSERT_TRUE(point);
    ComPtr<IZRV5MediaConverterState> state = StateOf(m_converter);
    m_converter.Reset();
    // The fixture pins the module, but that does not affect this answer: it tells whether objects
    // of the module are still alive, not how often the module is loaded.
    EXPECT_EQ(m_canUnloadNow(), S_FALSE) << "the state part keeps the converter";
    state.Reset();
    EXPECT_EQ(m_canUnloadNow(), S_FALSE) << "the host still holds the connection point";
    ComPtr<IConnectionPointContainer> container;
    // The point does not keep the converter alive. Held longer than the converter, it has to
    // answer E_UNEXPECTED instead of using a container that is gone, while it still counts as a
    // live object of the module.
    EXPECT_EQ(point->GetConnectionPointContainer(&container), E_UNEXPECTED) << "the converter is gone";
    point.Reset();
    EXPECT_EQ(m_canUnloadNow(), S_OK);
}

TEST_F(ConverterObjectTest, HostsCreateItByClsidAndByProgIdOnceRegistered)
{
    const TestSupport::TemporaryFolder folder("converter-registry-");
    ASSERT_FALSE(folder.Path().empty());
    // Registration goes to a file in the temporary folder. The variable is set before registering
    // and removed after unregistering, so that both calls and the lookups between them use the
    // same file.
    setenv("RAVLO_REGISTRY_FILE", folder.File("registry").c_str(), 1);
    const auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(m_module, "DllRegisterServer"));
    const auto unregisterServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(m_module, "DllUnregisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_NE(unregisterServer, nullptr);
    ASSERT_EQ(registerServer(), S_OK);

    // The ProgID with the version suffix and the one without it must lead to the same class.
    for (const char16_t* progId : {u"CZRV5MediaConverter.object.1", u"CZRV5MediaConverter.object"}) {
        SCOPED_TRACE(Utf16ToUtf8(progId));
        CLSID clsid = CLSID_NULL;
        ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_ZRV5MediaConverter);
        ComPtr<IZRV5MediaConverter> converter;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZRV5MediaConverter,
                                   converter.ReleaseAndGetVoidAddressOf()),
                  S_OK);
        ASSERT_TRUE(converter);
        EXPECT_NE(converter.Get(), m_converter.Get()) << "a new object";
        EXPECT_EQ(converter->ClearJobs(), S_OK);
    }
    // Each converter made in the loop was released at the end of its round, so none of them is
    // held when COM is asked to drop unused libraries.
    CoFreeUnusedLibraries();
    EXPECT_EQ(unregisterServer(), S_OK);
    unsetenv("RAVLO_REGISTRY_FILE");
}

TEST_F(ConverterObjectTest, CanBeAggregated)
{
    TestOuterObject outer;
    IUnknown* inner = nullptr;
    // With an outer object COM allows only IUnknown to be requested. The pointer returned is the
    // inner object's own unknown, which does not delegate to the outer one.
    ASSERT_EQ(CreateObject(CLSID_ZRV5MediaConverter, &outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
    // The outer object needs the inner pointer before the next query, which it can only answer by
    // passing it on.
    outer.SetInner(inner);
    ComPtr<IZRV5MediaConverter> converter;
    ASSERT_EQ(outer.QueryInterface(IID_IZRV5MediaConverter, converter.ReleaseAndGetVoidAddressOf()), S_OK);
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(converter->QueryInterface(IID_IConnectionPointContainer, container.ReleaseAndGetVoidAddressOf()), S_OK);
    ComPtr<IUnknown> identity;
    ASSERT_EQ(container->QueryInterface(IID_IUnknown, identity.ReleaseAndGetVoidAddressOf()), S_OK);
    // The query goes from the outer object to the converter, to its connection point container and
    // back to IUnknown. COM identity demands that it end at the outer object, even from the
    // container.
    EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(&outer)) << "the events answer for the outer object";
    // These pointers lead into the inner object, so they have to go before ReleaseInner. Their
    // references count on the outer object, and once they are returned only its own is left.
    identity.Reset();
    container.Reset();
    converter.Reset();
    EXPECT_EQ(outer.Refs(), 1);
    outer.ReleaseInner();
}

} // namespace
