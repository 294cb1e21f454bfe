#include "TestClasses.h"

#include "Ravlo2/PropertySystem/PSRegisterBaseValueClasses.h"

#include <gtest/gtest.h>

void RegisterTestClasses()
{
    RegisterBaseValueClasses();
    TestSegment::GetStaticPropertyMap();
    TestSource::GetStaticPropertyMap();
    TestStream::GetStaticPropertyMap();
    TestAllTypes::GetStaticPropertyMap();
    TestChoice::GetStaticPropertyMap();
    TestOwner::GetStaticPropertyMap();
}

namespace {

// Every test binary can read documents of these classes from its first test.
class RegistrationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RegisterTestClasses(); }
};

const ::testing::Environment* const g_registration =
    ::testing::AddGlobalTestEnvironment(new RegistrationEnvironment);

} // namespace
