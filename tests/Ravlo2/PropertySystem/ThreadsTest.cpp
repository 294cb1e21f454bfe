#include "TestClasses.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// An owner whose change handler may be entered from several threads.
class SharedOwner : public CPSPersistable<SharedOwner>, public CPSCommonPropertyDependenciesOnChange {
public:
    static constexpr const char* kClassName = "SharedOwner";
    static void DescribeProperties(CPSPropertyMapBuilder<SharedOwner>& map)
    {
        map.Add("bFlag", &SharedOwner::bFlag);
        map.Add("iCount", &SharedOwner::iCount);
        map.Add("dRate", &SharedOwner::dRate);
        map.Add("sText", &SharedOwner::sText);
        map.Add("wsText", &SharedOwner::wsText);
    }

    SharedOwner()
    {
        bFlag.m_pSink = this;
        iCount.m_pSink = this;
        dRate.m_pSink = this;
        sText.m_pSink = this;
        wsText.m_pSink = this;
    }

    HRESULT OnChange(CPSDOM*, LONG reserved) override
    {
        notifications.fetch_add(1, std::memory_order_relaxed);
        return reserved;
    }

    PROP_BOOL bFlag;
    CPSTemplProp<int> iCount;
    CPSTemplProp<double> dRate;
    PROP_STRING sText;
    PROP_WSTRING wsText;
    std::atomic<int> notifications{0};
};

constexpr int kThreads = 8;
constexpr int kRounds = 200;

TEST(Threads, SavesLoadsAndSettersFromEightThreads)
{
    RegisterTestClasses();
    SharedOwner::GetStaticPropertyMap();
    SharedOwner owner;
    CPSPropertiesVectorImpl shared;
    CPSByteBuffer buffer;
    std::atomic<int> failures{0};
    std::atomic<int> setterCalls{0};

    auto work = [&](int id) {
        for (int round = 0; round < kRounds; ++round) {
            switch ((id + round) % 4) {
            case 0:
                owner.iCount.SetValue(round);
                owner.bFlag.SetValue(round % 2 == 0);
                owner.dRate.SetValue(round * 0.5);
                owner.sText.SetValue("text " + std::to_string(round));
                owner.wsText.SetValue(u"wide");
                setterCalls.fetch_add(5, std::memory_order_relaxed);
                break;
            case 1: {
                const std::string text = SaveToXmlString(&owner);
                CPSDOM* loaded = nullptr;
                if (text.empty() || LoadFromXmlString(&loaded, text, "SharedOwner") != S_OK)
                    failures.fetch_add(1);
                std::unique_ptr<CPSDOM> owned(loaded);
                if (owned && owned->GetPropertyKind() != PSKIND_OBJECT)
                    failures.fetch_add(1);
                break;
            }
            case 2: {
                CPSDOM* copy = nullptr;
                if (CloneObject(&copy, &owner) != S_OK)
                    failures.fetch_add(1);
                delete copy;
                std::unique_ptr<CPSDOM> created(CPSClassRegistry::CreateObjectByClassName("TestSource"));
                if (!created)
                    failures.fetch_add(1);
                break;
            }
            default: {
                auto* segment = new TestSegment;
                segment->rtStart = id;
                if (shared.AddItem(segment) != S_OK) {
                    delete segment;
                    failures.fetch_add(1);
                }
                shared.SetChoice(static_cast<LONG>(shared.GetCount()) - 1);
                const BYTE bytes[] = {static_cast<BYTE>(id), static_cast<BYTE>(round)};
                buffer.SetData(bytes, 2);
                if (buffer.ToText().size() != 12)
                    failures.fetch_add(1);
                break;
            }
            }
        }
    };

    std::vector<std::thread> threads;
    for (int id = 0; id < kThreads; ++id)
        threads.emplace_back(work, id);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(shared.GetCount(), static_cast<ULONG>(kThreads * kRounds / 4));
    EXPECT_GT(owner.notifications.load(), 0);
    EXPECT_LE(owner.notifications.load(), setterCalls.load());
    CPSDOM* copy = nullptr;
    ASSERT_EQ(CloneObject(&copy, &shared), S_OK);
    std::unique_ptr<CPSDOM> owned(copy);
    EXPECT_EQ(static_cast<CPSPropertiesVectorImpl*>(copy)->GetCount(), shared.GetCount());
}

} // namespace
