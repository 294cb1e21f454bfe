// Allocation failures inside the property system.

#include "FailingAllocation.h"
#include "TestClasses.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// Every allocation of Assign fails once in turn: each copy is kept or
// destroyed exactly once (a double delete or a leak shows under the
// sanitizers), and what was added stays a readable item.
TEST(VectorOutOfMemory, AssignKeepsOrDestroysEachCopyOnce)
{
    CPSPropertiesVectorImpl source;
    for (int i = 0; i < 2; ++i) {
        auto* value = new CPSTemplProp<int>;
        value->Init(i, 0, 0, 10, 1);
        ASSERT_EQ(source.AddItem(value), S_OK);
    }
    bool completed = false;
    for (long allowed = 0; !completed; ++allowed) {
        CPSPropertiesVectorImpl target;
        {
            FailingAllocation failure(allowed);
            try {
                target.Assign(source);
            } catch (const std::bad_alloc&) {
            }
            completed = !failure.Fired();
        }
        ASSERT_LE(target.GetCount(), 2u);
        for (ULONG i = 0; i < target.GetCount(); ++i) {
            auto* copy = dynamic_cast<CPSTemplProp<int>*>(target.GetItem(i));
            ASSERT_NE(copy, nullptr);
            EXPECT_GE(copy->GetValue(), 0);
            EXPECT_LE(copy->GetValue(), 1);
        }
        if (completed) {
            EXPECT_EQ(target.GetCount(), 2u);
        }
    }
}

} // namespace
