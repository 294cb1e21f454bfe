// The converter's events object on its own: each engine report becomes its
// event with the arguments a script host expects, on every sink that can
// take it, in the order of the sinks' cookies.

#include "MediaConverter/CZRV5MediaConverterEvents.h"
#include "MediaConverter/IZRV5MediaConverter.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Com/ConnectionPoint.h"
#include "tests/MediaConverter/ConverterEventSink.h"
#include "tests/MediaConverter/KitTestFixture.h"

#include <cstring>
#include <functional>

namespace {

// Arguments compare by type as well as value, so VT_I4 250 does not equal VT_I8 250. An HRESULT
// passed here is widened with its sign: E_OUTOFMEMORY becomes a negative LONGLONG.
EventArgument Long(LONGLONG value)
{
    return {VT_I4, value, {}};
}

EventArgument LongLong(LONGLONG value)
{
    return {VT_I8, value, {}};
}

// VARIANT_TRUE is -1, so a true flag is expected as the number -1 and not as 1.
EventArgument Bool(VARIANT_BOOL value)
{
    return {VT_BOOL, value, {}};
}

EventArgument Text(std::string text)
{
    return {VT_BSTR, 0, std::move(text)};
}

class ConverterEventsTest : public KitTest {
protected:
    void SetUp() override
    {
        // A failure at the start means that the constructor has to write S_OK itself for the check
        // below to hold.
        HRESULT hr = E_FAIL;
        m_events = new CZRV5MediaConverterEvents(nullptr, &hr);
        // m_events is a raw pointer; this takes the reference that TearDown gives back with
        // NonDelegatingRelease.
        m_events->NonDelegatingAddRef();
        ASSERT_EQ(hr, S_OK);
        ASSERT_EQ(m_events->FindConnectionPoint(IID_IZRV5MediaConverterEvents, &m_point), S_OK);
    }
    void TearDown() override
    {
        // The point goes first, so the fixture holds nothing it got from the events object when it
        // drops its reference to that object.
        m_point.Reset();
        m_events->NonDelegatingRelease();
        KitTest::TearDown();
    }

    // The reports are all zero because callers look only at which sink got which event. The order
    // here, with the error before the stop, is the order that the expected sequences repeat.
    void FireAll()
    {
        m_events->FireStart();
        m_events->FireProgress(BEProgressInfo{});
        m_events->FireError(BEErrorInfo{});
        m_events->FireStop(0);
    }

    // Flattens the log to entries such as "full.OnStart", so one comparison covers the sink, the
    // event and the order across sinks. Arguments are left out.
    static std::vector<std::string> Sequence(const EventLog& log)
    {
        std::vector<std::string> sequence;
        for (const EventCall& call : log.Calls())
            sequence.push_back(call.sink + "." + call.event);
        return sequence;
    }

    CZRV5MediaConverterEvents* m_events = nullptr;
    ComPtr<IConnectionPoint> m_point;
};

// lSourceIndex 77 and lTitle 3 occur nowhere among the expected arguments, so an event that passed
// either on would fail the comparison. The byte counts exceed 32 bits and so need the VT_I8
// arguments.
BEProgressInfo SampleProgress()
{
    BEProgressInfo progress{};
    progress.lBatchPerMille = 250;
    progress.lJobPerMille = 500;
    progress.lJobIndex = 1;
    progress.lSourceIndex = 77;
    progress.lJobCount = 4;
    progress.llJobBytes = 5'000'000'000LL;
    progress.llBatchBytes = 9'000'000'000LL;
    std::strcpy(progress.szDestFileName, "/out/clip.flv");
    std::strcpy(progress.szSourceFileName, "/in/cl\xC3\xADp.avi");
    // Any non-zero flag has to arrive as VARIANT_TRUE: 5 here, and -7 in the test's second report.
    progress.lIsPlainFile = 5;
    progress.lIsDVD = 0;
    progress.lTitle = 3;
    progress.lChapter = 2;
    progress.lPass = 2;
    progress.lPassCount = 2;
    return progress;
}

// szMessage and szDestFileName are filled although the event carries neither; only hr and
// szErrorText are expected at the sink.
BEErrorInfo SampleError()
{
    BEErrorInfo error{};
    error.hr = static_cast<HRESULT>(0x80040209);
    std::strcpy(error.szErrorText, "The operation cannot be performed because the pins are not connected.");
    std::strcpy(error.szMessage, "engine message");
    std::strcpy(error.szDestFileName, "/out/clip.flv");
    return error;
}

TEST_F(ConverterEventsTest, EachEventCarriesItsArgumentsInDeclarationOrder)
{
    BEProgressInfo unterminated = SampleProgress();
    // Fills the whole field and leaves no terminator, so the conversion has to stop at the end of
    // the array. The expected text is exactly 260 letters; reading on would append bytes of the
    // next field.
    std::memset(unterminated.szDestFileName, 'd', sizeof(unterminated.szDestFileName));
    unterminated.lIsPlainFile = 0;
    unterminated.lIsDVD = -7;
    const BEProgressInfo progress = SampleProgress();
    const BEErrorInfo error = SampleError();

    const struct {
        const char* name;
        std::function<void(CZRV5MediaConverterEvents&)> fire;
        const char* event;
        std::vector<EventArgument> arguments;
    } cases[] = {
        {"start", [](auto& events) { events.FireStart(); }, "OnStart", {}},
        {"stop, all done", [](auto& events) { events.FireStop(0); }, "OnStop", {Long(0)}},
        {"stop, aborted", [](auto& events) { events.FireStop(1); }, "OnStop", {Long(1)}},
        {"stop, failed", [](auto& events) { events.FireStop(E_OUTOFMEMORY); }, "OnStop",
         {Long(E_OUTOFMEMORY)}},
        {"progress: index, title and chapter stay behind", [&](auto& events) { events.FireProgress(progress); },
         "OnProgress",
         {Long(250), Long(500), Long(0), Long(1), Long(4), LongLong(5'000'000'000LL), LongLong(9'000'000'000LL),
          Text("/out/clip.flv"), Text("/in/cl\xC3\xADp.avi"), Bool(VARIANT_TRUE), Bool(VARIANT_FALSE), Long(2),
          Long(2)}},
        {"progress: a full name field, other flags", [&](auto& events) { events.FireProgress(unterminated); },
         "OnProgress",
         {Long(250), Long(500), Long(0), Long(1), Long(4), LongLong(5'000'000'000LL), LongLong(9'000'000'000LL),
          Text(std::string(260, 'd')), Text("/in/cl\xC3\xADp.avi"), Bool(VARIANT_FALSE), Bool(VARIANT_TRUE), Long(2),
          Long(2)}},
        {"error: message and destination stay behind", [&](auto& events) { events.FireError(error); }, "OnError",
         {Long(static_cast<HRESULT>(0x80040209)),
          Text("The operation cannot be performed because the pins are not connected.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        ConverterEventSink sink("sink", log);
        {
            // The inner block ends the connection before the reference count is read. While
            // advised, the sink would also carry the connection's reference and the count could
            // not be 1.
            const ScopedAdvise advised(m_point, &sink);
            c.fire(*m_events);
        }
        const auto calls = log.Calls();
        // This has to be an ASSERT, since the lines below read calls[0].
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].event, c.event);
        EXPECT_EQ(calls[0].arguments, c.arguments);
        EXPECT_EQ(sink.Refs(), 1) << "every reference taken for the call is given back";
    }
}

// The first sink leaves and comes back while the second stays. An implementation that reused the
// freed cookie or kept the old position would call "first" before "second" again and fail here.
TEST_F(ConverterEventsTest, SinksAreCalledInTheOrderOfTheirCookies)
{
    EventLog log;
    ConverterEventSink first("first", log);
    ConverterEventSink second("second", log);
    ScopedAdvise firstAdvised(m_point, &first);
    const ScopedAdvise secondAdvised(m_point, &second);
    // Advised again, the first sink now has the higher cookie.
    firstAdvised.Reset();
    const ScopedAdvise firstAgain(m_point, &first);

    m_events->FireStart();
    m_events->FireStop(0);

    EXPECT_EQ(Sequence(log), (std::vector<std::string>{"second.OnStart", "first.OnStart", "second.OnStop", "first.OnStop"}));
}

TEST_F(ConverterEventsTest, ASinkThatCannotTakeAnEventMissesOnlyThatCall)
{
    EventLog log;
    PlainSink noDispatch;
    // Without OnProgress in its list the sink has no DISPID for that name, so it should miss the
    // progress event and still get the three others.
    ConverterEventSink noProgress("noProgress", log, {"OnStart", "OnStop", "OnError"});
    ConverterEventSink failing("failing", log);
    // The sink records the call and then answers E_FAIL. Its later events and those of the sink
    // after it must still arrive, so it stands before "full" in the list.
    failing.FailInvoke(E_FAIL);
    ConverterEventSink full("full", log);
    // Array elements are constructed from first to last, so the cookies rise in this order and the
    // expected sequence can rely on it. The array comes after the sinks and is destroyed before
    // them.
    const ScopedAdvise advised[] = {{m_point, &noDispatch}, {m_point, &noProgress}, {m_point, &failing}, {m_point, &full}};

    FireAll();

    EXPECT_EQ(Sequence(log), (std::vector<std::string>{
                                 "noProgress.OnStart", "failing.OnStart", "full.OnStart",
                                 "failing.OnProgress", "full.OnProgress",
                                 "noProgress.OnError", "failing.OnError", "full.OnError",
                                 "noProgress.OnStop", "failing.OnStop", "full.OnStop",
                             }));
    // Read while the sink is still advised: one reference is the sink's own and one the
    // connection's. A third would mean that the unsuccessful attempts to call it had left one
    // behind.
    EXPECT_EQ(noDispatch.Refs(), 2) << "only the connection's own reference is held";
}

TEST_F(ConverterEventsTest, TheOnePointIsForTheEventInterface)
{
    // Starting from IID_NULL shows that the call really writes the interface id and does not just
    // answer S_OK.
    IID iid = IID_NULL;
    EXPECT_EQ(m_point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_IZRV5MediaConverterEvents);
}

} // namespace
