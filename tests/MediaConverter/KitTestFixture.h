#pragma once
// Every case of the kit tests ends with no object, factory or server lock
// of the module left: a leaked reference shows as a failure of its own case.

#include "MediaConverter/MediaConverterModule.h"

#include <gtest/gtest.h>

class KitTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(MCModule::ObjectCount(), 0) << "objects of the module left alive";
        EXPECT_EQ(MCModule::LockCount(), 0) << "server locks left";
    }
};
