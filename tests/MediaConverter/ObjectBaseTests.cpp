/*
 * Exercises reference counting, identity and aggregation of the object base through a small test
 * class. Standalone tests build the object with a null outer and compare the module's object count
 * and the class's live count before and after release. The aggregation tests build it through a
 * class factory inside an outer object and read the outer count, which has to move whenever an
 * inner interface is taken or given back. Both counts are shared by all objects, so exact numbers
 * hold only if nothing else is alive.
 */
#include "MediaConverter/CMCClassFactory.h"
#include "Platform/Com/ComPtr.h"
#include "tests/MediaConverter/KitTestFixture.h"
#include "tests/MediaConverter/KitTestObjects.h"

namespace {

// A standalone object with the caller's single reference.
ComPtr<IUnknown> NewEventSource()
{
    HRESULT hr = E_FAIL;
    CMCUnknown* object = CreateMCObject<TestEventSource>(nullptr, &hr);
    EXPECT_EQ(hr, S_OK);
    ComPtr<IUnknown> unknown;
    // The object starts with a count of zero, so this query takes the first reference, and the
    // returned pointer is the only owner.
    EXPECT_EQ(object->NonDelegatingQueryInterface(IID_IUnknown, unknown.ReleaseAndGetVoidAddressOf()), S_OK);
    return unknown;
}

using ObjectBaseTest = KitTest;

TEST_F(ObjectBaseTest, ObjectsCountTowardsTheModuleWhileTheyLive)
{
    EXPECT_EQ(MCModule::CanUnloadNow(), S_OK);
    ComPtr<IUnknown> object = NewEventSource();
    // The object, its container and the container's two points.
    EXPECT_EQ(MCModule::ObjectCount(), 4);
    EXPECT_EQ(MCModule::CanUnloadNow(), S_FALSE);
    object.Reset();
    EXPECT_EQ(TestEventSource::alive, 0);
    EXPECT_EQ(MCModule::CanUnloadNow(), S_OK);
}

TEST_F(ObjectBaseTest, CountStartsAtZeroAndTheLastReleaseDeletes)
{
    HRESULT hr = E_FAIL;
    CMCUnknown* object = CreateMCObject<TestEventSource>(nullptr, &hr);
    // The first AddRef returning 1 shows that creation itself leaves no reference behind.
    EXPECT_EQ(object->NonDelegatingAddRef(), 1u);
    EXPECT_EQ(object->NonDelegatingAddRef(), 2u);
    EXPECT_EQ(object->NonDelegatingRelease(), 1u);
    EXPECT_EQ(TestEventSource::alive, 1);
    EXPECT_EQ(object->NonDelegatingRelease(), 0u);
    EXPECT_EQ(TestEventSource::alive, 0);
}

TEST_F(ObjectBaseTest, EveryInterfaceOfAStandaloneObjectAnswersForTheObject)
{
    ComPtr<IUnknown> object = NewEventSource();
    ComPtr<IPersist> persist;
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(object.As(IID_IPersist, &persist), S_OK);
    ASSERT_EQ(persist.As(IID_IConnectionPointContainer, &container), S_OK);

    // COM identity: a query for IUnknown must give the same pointer whichever interface it starts
    // from.
    ComPtr<IUnknown> fromPersist, fromContainer;
    ASSERT_EQ(persist.As(IID_IUnknown, &fromPersist), S_OK);
    ASSERT_EQ(container.As(IID_IUnknown, &fromContainer), S_OK);
    EXPECT_EQ(fromPersist.Get(), object.Get());
    EXPECT_EQ(fromContainer.Get(), object.Get());

    // The embedded container's AddRef and Release act on the object.
    const ULONG before = object->AddRef();
    // Both calls move the one shared counter: if the AddRef above returned n, this returns n + 1
    // and the Release returns n.
    EXPECT_EQ(container->AddRef(), before + 1);
    EXPECT_EQ(container->Release(), before);
    object->Release();

    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TestEventSource);
}

TEST_F(ObjectBaseTest, QueryForAnUnknownInterface)
{
    ComPtr<IUnknown> object = NewEventSource();
    // A non-null start value proves that the failing query itself cleared the pointer.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(IID_IClassFactory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    ComPtr<IPersist> persist;
    ASSERT_EQ(object.As(IID_IPersist, &persist), S_OK);
    EXPECT_EQ(persist->QueryInterface(IID_IPersist, nullptr), E_POINTER);
}

class AggregationTest : public KitTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CMCClassFactory::GetClassObject(m_classes, CLSID_TestEventSource, IID_IClassFactory,
                                                  m_factory.ReleaseAndGetVoidAddressOf()),
                  S_OK);
        m_outer = TestAggregator::Create();
        ASSERT_EQ(m_outer->Aggregate(m_factory), S_OK);
        ASSERT_NE(m_outer->Inner(), nullptr);
    }
    void TearDown() override
    {
        // The pointer is null when SetUp stopped early or a test has already released the outer
        // object.
        if (m_outer)
            m_outer->Release();
        m_factory.Reset();
        KitTest::TearDown();
    }

    const MediaConverterClass m_classes[1] = {
        {"test object", "Test.object", "Test.object.1", CLSID_TestEventSource, GUID_NULL,
         CreateMCObject<TestEventSource>}};
    ComPtr<IClassFactory> m_factory;
    TestAggregator* m_outer = nullptr;
};

TEST_F(AggregationTest, InnerInterfacesAnswerForTheOuterObject)
{
    ComPtr<IPersist> persist;
    ASSERT_EQ(m_outer->QueryInterface(IID_IPersist, persist.ReleaseAndGetVoidAddressOf()), S_OK);
    // One reference is the test's own, the other is the IPersist pointer's, which is counted on
    // the outer object.
    EXPECT_EQ(m_outer->Refs(), 2);

    ComPtr<IUnknown> identity;
    ASSERT_EQ(persist.As(IID_IUnknown, &identity), S_OK);
    EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(m_outer));
    identity.Reset();

    // An interface only the outer object has is reached from the inner one.
    ComPtr<ITestOuter> outer;
    ASSERT_EQ(persist.As(IID_ITestOuter, &outer), S_OK);
    EXPECT_EQ(outer->Tag(), 42);
    outer.Reset();

    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(persist.As(IID_IConnectionPointContainer, &container), S_OK);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_ITestEvents, &point), S_OK);
    ComPtr<IConnectionPointContainer> pointContainer;
    ASSERT_EQ(point->GetConnectionPointContainer(&pointContainer), S_OK);
    ASSERT_EQ(pointContainer.As(IID_IUnknown, &identity), S_OK);
    EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(m_outer));
    identity.Reset();
    pointContainer.Reset();
    container.Reset();
    point.Reset();
    EXPECT_EQ(m_outer->Refs(), 2) << "only the IPersist reference is left besides the test's";
}

TEST_F(AggregationTest, OuterObjectHoldsTheInnerThroughItsNonDelegatingUnknown)
{
    // The inner object keeps no reference on the outer one, and the outer
    // object's only reference to the inner one is the non-delegating unknown.
    EXPECT_EQ(m_outer->Refs(), 1);
    IUnknown* inner = m_outer->Inner();
    // The outer object holds one reference, so this gives 2 and then 1, while the outer count
    // stays at 1.
    EXPECT_EQ(inner->AddRef(), 2u);
    EXPECT_EQ(inner->Release(), 1u);
    EXPECT_EQ(m_outer->Refs(), 1);

    ComPtr<IUnknown> innerIdentity;
    ASSERT_EQ(inner->QueryInterface(IID_IUnknown, innerIdentity.ReleaseAndGetVoidAddressOf()), S_OK);
    // The non-delegating unknown answers for itself here; the delegating interfaces would give the
    // outer object.
    EXPECT_EQ(innerIdentity.Get(), inner);
    innerIdentity.Reset();

    EXPECT_EQ(TestEventSource::alive, 1);
    m_outer->Release();
    // Cleared so that TearDown does not release the deleted object again.
    m_outer = nullptr;
    EXPECT_EQ(TestEventSource::alive, 0);
}

TEST_F(AggregationTest, OuterObjectMayAskOnlyForIUnknown)
{
    void* out = reinterpret_cast<void*>(1);
    // An aggregated object must be requested as IUnknown, since only that pointer lets the outer
    // object control the inner lifetime. The live count of 1 is SetUp's object, so the refused
    // call leaves none behind.
    EXPECT_EQ(m_factory->CreateInstance(m_outer, IID_IPersist, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(TestEventSource::alive, 1);
}

} // namespace
