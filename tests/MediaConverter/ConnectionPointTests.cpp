#include "MediaConverter/MediaConverterClass.h"
#include "Platform/Com/ComPtr.h"
#include "tests/MediaConverter/KitTestFixture.h"
#include "tests/MediaConverter/KitTestObjects.h"

#include <algorithm>
#include <vector>

namespace {

class ConnectionPointTest : public KitTest {
protected:
    void SetUp() override
    {
        HRESULT hr = E_FAIL;
        m_source = static_cast<TestEventSource*>(CreateMCObject<TestEventSource>(nullptr, &hr));
        ASSERT_EQ(hr, S_OK);
        ASSERT_EQ(m_source->NonDelegatingQueryInterface(IID_IConnectionPointContainer,
                                                        m_container.ReleaseAndGetVoidAddressOf()),
                  S_OK);
        ASSERT_EQ(m_container->FindConnectionPoint(IID_ITestEvents, &m_point), S_OK);
    }
    void TearDown() override
    {
        m_point.Reset();
        m_container.Reset();
        KitTest::TearDown();
    }

    DWORD Advise(IUnknown* sink)
    {
        DWORD cookie = 0;
        EXPECT_EQ(m_point->Advise(sink, &cookie), S_OK);
        return cookie;
    }

    // Every connection an enumerator still gives; the references it added
    // are released again.
    static std::vector<CONNECTDATA> Drain(IEnumConnections* connections, ULONG ask, HRESULT expected)
    {
        std::vector<CONNECTDATA> items(ask);
        ULONG fetched = 99;
        EXPECT_EQ(connections->Next(ask, items.data(), &fetched), expected);
        items.resize(fetched);
        for (const CONNECTDATA& item : items)
            item.pUnk->Release();
        return items;
    }

    TestEventSource* m_source = nullptr;
    ComPtr<IConnectionPointContainer> m_container;
    ComPtr<IConnectionPoint> m_point;
    CountingSink m_first, m_second;
};

TEST_F(ConnectionPointTest, CookiesCountUpAndAreNotReused)
{
    EXPECT_EQ(Advise(&m_first), 1u);
    EXPECT_EQ(Advise(&m_second), 2u);
    EXPECT_EQ(m_point->Unadvise(1), S_OK);
    EXPECT_EQ(Advise(&m_first), 3u);
    EXPECT_EQ(m_point->Unadvise(2), S_OK);
    EXPECT_EQ(m_point->Unadvise(3), S_OK);
}

TEST_F(ConnectionPointTest, EachAdvisedSinkIsHeldOnceUntilUnadvise)
{
    const DWORD first = Advise(&m_first);
    const DWORD again = Advise(&m_first);
    EXPECT_EQ(m_first.Refs(), 3);
    EXPECT_EQ(m_point->Unadvise(first), S_OK);
    EXPECT_EQ(m_first.Refs(), 2);
    EXPECT_EQ(m_point->Unadvise(first), S_OK) << "a cookie no longer advised is no error";
    EXPECT_EQ(m_point->Unadvise(12345), S_OK);
    EXPECT_EQ(m_first.Refs(), 2);
    EXPECT_EQ(m_point->Unadvise(again), S_OK);
    EXPECT_EQ(m_first.Refs(), 1);
}

TEST_F(ConnectionPointTest, AdviseNeedsASinkAndACookie)
{
    DWORD cookie = 0;
    EXPECT_EQ(m_point->Advise(nullptr, &cookie), E_POINTER);
    EXPECT_EQ(m_point->Advise(&m_first, nullptr), E_POINTER);
    EXPECT_EQ(m_first.Refs(), 1);
    EXPECT_EQ(Advise(&m_first), 1u) << "a refused Advise uses no cookie";
    m_point->Unadvise(1);
}

TEST_F(ConnectionPointTest, SinksReceiveEventsThroughInvoke)
{
    PlainSink plain;
    const DWORD first = Advise(&m_first);
    Advise(&m_second);
    const DWORD plainCookie = Advise(&plain);

    m_source->FirePing(5);
    EXPECT_EQ(m_first.calls, 1);
    EXPECT_EQ(m_second.calls, 1);
    EXPECT_EQ(m_second.lastValue, 5);

    m_point->Unadvise(first);
    m_source->FirePing(6);
    EXPECT_EQ(m_first.calls, 1);
    EXPECT_EQ(m_second.calls, 2);
    EXPECT_EQ(m_second.lastValue, 6);

    // Firing takes and gives back its own references.
    EXPECT_EQ(m_second.Refs(), 2);
    EXPECT_EQ(plain.Refs(), 2);
    m_point->Unadvise(2);
    m_point->Unadvise(plainCookie);
}

TEST_F(ConnectionPointTest, PointKnowsItsInterfaceAndContainer)
{
    IID iid{};
    EXPECT_EQ(m_point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_ITestEvents);
    EXPECT_EQ(m_point->GetConnectionInterface(nullptr), E_POINTER);

    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(m_point->GetConnectionPointContainer(&container), S_OK);
    EXPECT_EQ(container.Get(), m_container.Get());
    EXPECT_EQ(m_point->GetConnectionPointContainer(nullptr), E_POINTER);

    ComPtr<IConnectionPoint> alerts;
    ASSERT_EQ(m_container->FindConnectionPoint(IID_ITestAlerts, &alerts), S_OK);
    EXPECT_EQ(alerts->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_ITestAlerts);
}

TEST_F(ConnectionPointTest, FindConnectionPointForAnInterfaceNotAdded)
{
    IConnectionPoint* point = reinterpret_cast<IConnectionPoint*>(1);
    EXPECT_EQ(m_container->FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point, nullptr);
    EXPECT_EQ(m_container->FindConnectionPoint(IID_ITestEvents, nullptr), E_POINTER);
}

TEST_F(ConnectionPointTest, EnumConnectionsHandsOutSinksWithTheirCookies)
{
    Advise(&m_first);
    Advise(&m_second);
    ComPtr<IEnumConnections> connections;
    ASSERT_EQ(m_point->EnumConnections(&connections), S_OK);

    CONNECTDATA items[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(connections->Next(3, items, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(items[0].pUnk, static_cast<IUnknown*>(&m_first));
    EXPECT_EQ(items[0].dwCookie, 1u);
    EXPECT_EQ(items[1].pUnk, static_cast<IUnknown*>(&m_second));
    EXPECT_EQ(items[1].dwCookie, 2u);
    EXPECT_EQ(m_first.Refs(), 3) << "each item carries a reference";
    EXPECT_EQ(m_second.Refs(), 3);
    items[0].pUnk->Release();
    items[1].pUnk->Release();

    EXPECT_EQ(connections->Reset(), S_OK);
    EXPECT_EQ(connections->Next(1, items, nullptr), S_OK) << "fetched may be left out";
    items[0].pUnk->Release();
    EXPECT_EQ(connections->Next(0, items, &fetched), S_OK);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(connections->Next(1, nullptr, &fetched), E_POINTER);

    m_point->Unadvise(1);
    m_point->Unadvise(2);
}

TEST_F(ConnectionPointTest, EnumeratorsSkipResetAndClone)
{
    Advise(&m_first);
    Advise(&m_second);
    ComPtr<IEnumConnections> connections;
    ASSERT_EQ(m_point->EnumConnections(&connections), S_OK);

    EXPECT_EQ(connections->Skip(1), S_OK);
    ComPtr<IEnumConnections> clone;
    ASSERT_EQ(connections->Clone(&clone), S_OK);
    std::vector<CONNECTDATA> rest = Drain(connections, 1, S_OK);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].dwCookie, 2u);
    rest = Drain(clone, 1, S_OK);
    ASSERT_EQ(rest.size(), 1u) << "the clone starts where the original stood";
    EXPECT_EQ(rest[0].dwCookie, 2u);

    EXPECT_EQ(connections->Reset(), S_OK);
    EXPECT_EQ(connections->Skip(5), S_FALSE);
    EXPECT_TRUE(Drain(connections, 1, S_FALSE).empty());
    EXPECT_EQ(connections->Skip(0), S_OK);
    EXPECT_EQ(connections->Clone(nullptr), E_POINTER);

    // The enumerator walks the sinks as they are when Next runs.
    EXPECT_EQ(connections->Reset(), S_OK);
    m_point->Unadvise(1);
    rest = Drain(connections, 2, S_FALSE);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].dwCookie, 2u);
    m_point->Unadvise(2);
    EXPECT_EQ(m_first.Refs(), 1);
    EXPECT_EQ(m_second.Refs(), 1);
}

TEST_F(ConnectionPointTest, EnumConnectionPointsGivesEveryPoint)
{
    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(m_container->EnumConnectionPoints(&points), S_OK);
    IConnectionPoint* items[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(points->Next(3, items, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    std::vector<IID> iids;
    for (ULONG i = 0; i < fetched; ++i) {
        IID iid{};
        EXPECT_EQ(items[i]->GetConnectionInterface(&iid), S_OK);
        iids.push_back(iid);
        items[i]->Release();
    }
    EXPECT_NE(std::find(iids.begin(), iids.end(), IID_ITestEvents), iids.end());
    EXPECT_NE(std::find(iids.begin(), iids.end(), IID_ITestAlerts), iids.end());

    EXPECT_EQ(points->Reset(), S_OK);
    EXPECT_EQ(points->Skip(1), S_OK);
    ComPtr<IEnumConnectionPoints> clone;
    ASSERT_EQ(points->Clone(&clone), S_OK);
    EXPECT_EQ(clone->Next(1, items, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    items[0]->Release();
    EXPECT_EQ(clone->Next(1, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(points->Skip(2), S_FALSE);
    EXPECT_EQ(points->Next(1, items, &fetched), S_FALSE);
    EXPECT_EQ(points->Next(1, nullptr, &fetched), E_POINTER);
}

TEST_F(ConnectionPointTest, EnumeratorKeepsTheObjectAlive)
{
    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(m_container->EnumConnectionPoints(&points), S_OK);
    m_point.Reset();
    m_container.Reset();
    EXPECT_EQ(TestEventSource::alive, 1);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(points->Next(1, &point, nullptr), S_OK);
    point->Release();
    points.Reset();
    EXPECT_EQ(TestEventSource::alive, 0);
}

TEST_F(ConnectionPointTest, ReleasingTheObjectFreesItsPointsAndTheirSinks)
{
    Advise(&m_first);
    m_point.Reset();
    m_container.Reset();
    EXPECT_EQ(TestEventSource::alive, 0);
    EXPECT_EQ(m_first.Refs(), 1) << "the point's reference on the sink went with it";
}

TEST_F(ConnectionPointTest, PointHeldPastItsContainerNoLongerReachesIt)
{
    ComPtr<IEnumConnections> connections;
    Advise(&m_first);
    ASSERT_EQ(m_point->EnumConnections(&connections), S_OK);
    m_container.Reset();
    EXPECT_EQ(TestEventSource::alive, 0);

    ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(m_point->GetConnectionPointContainer(&container), E_UNEXPECTED);
    EXPECT_FALSE(container);
    EXPECT_EQ(Drain(connections, 2, S_FALSE).size(), 1u);
    connections.Reset();
    m_point.Reset();
    EXPECT_EQ(m_first.Refs(), 1);
}

} // namespace
