/*
 * Exercises the lookup of classes by name, the property maps behind them and the part and kind
 * queries of created objects. Creator functions leave a mark in g_createdBy, so a test can tell
 * which registration answered. Registrations outlast the test that makes them, so each registry
 * test uses a name of its own. The tests over real classes call RegisterTestClasses first, because
 * building a class's map is what makes its name creatable.
 */
#include "TestClasses.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/CVXBPSPicture.h"
#include "Ravlo2/PropertySystem/PROP_ENUM_ENTRY.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int g_createdBy = 0;

// CreateA and CreateB build the same class, so only the number left in g_createdBy shows which of
// them ran.
CPSDOM* CreateA()
{
    g_createdBy = 1;
    return new TestSegment;
}

CPSDOM* CreateB()
{
    g_createdBy = 2;
    return new TestSegment;
}

CPSDOM* CreateNothing()
{
    return nullptr;
}

TEST(ClassRegistry, FirstRegistrationWins)
{
    // The second registration of the name is ignored, not put in place of the first: creation
    // still runs CreateA and leaves 1, where a replacement would leave 2.
    CPSClassRegistry::RegisterCreator("RegistryFirstWins", &CreateA);
    CPSClassRegistry::RegisterCreator("RegistryFirstWins", &CreateB);
    std::unique_ptr<CPSDOM> object(CPSClassRegistry::CreateObjectByClassName("RegistryFirstWins"));
    EXPECT_TRUE(object);
    EXPECT_EQ(g_createdBy, 1);
}

TEST(ClassRegistry, NamesAreExact)
{
    CPSClassRegistry::RegisterCreator("RegistryExact", &CreateA);
    // A different case, a trailing space and an empty name each give null, so a lookup neither
    // folds case nor trims.
    EXPECT_EQ(CPSClassRegistry::CreateObjectByClassName("registryexact"), nullptr);
    EXPECT_EQ(CPSClassRegistry::CreateObjectByClassName("RegistryExact "), nullptr);
    EXPECT_EQ(CPSClassRegistry::CreateObjectByClassName(""), nullptr);
}

TEST(ClassRegistry, CreatorWithoutObjectGivesNull)
{
    CPSClassRegistry::RegisterCreator("RegistryOutOfMemory", &CreateNothing);
    EXPECT_EQ(CPSClassRegistry::CreateObjectByClassName("RegistryOutOfMemory"), nullptr);
}

TEST(ClassRegistry, BuildingAMapRegistersTheClass)
{
    RegisterTestClasses();
    const char* names[] = {"TestSegment", "TestSource", "TestStream", "TestChoice", "CPSPropertiesVectorImpl",
                           "CVXBPSObjectContainer", "CVXBPSPicture", "CSampleProperty_int", "CSampleProperty_long",
                           "CSampleProperty_unsigned long", "CSampleProperty_double", "CSampleProperty___int64",
                           "PROP_STRING", "PROP_WSTRING", "PROP_BOOL", "PROP_ENUM_ENTRY"};
    for (const char* name : names) {
        std::unique_ptr<CPSDOM> object(CPSClassRegistry::CreateObjectByClassName(name));
        // The assertion has to stop the test here, since the next line dereferences the object.
        ASSERT_TRUE(object) << name;
        EXPECT_EQ(object->GetClassName(), name);
    }
}

TEST(PropertyMap, IsSharedByAllObjectsOfAClass)
{
    TestSource a;
    TestSource b;
    EXPECT_EQ(a.GetReadPropertyMap(), b.GetReadPropertyMap());
    EXPECT_EQ(a.GetWritePropertyMap(), a.GetReadPropertyMap());
    EXPECT_EQ(a.GetReadPropertyMap(), &TestSource::GetStaticPropertyMap());
}

TEST(PropertyMap, VisitsKeysInByteOrder)
{
    CPSPropertyMap map;
    // Byte order puts capitals before small letters, so CRavlo comes before a. AATypeName precedes
    // AB because A is lower than B in the second place.
    for (const char* key : {"st", "m_vsItemsName", "m_lChoice", "AATypeName", "AB", "CRavlo", "v0000X", "a"})
        map.Add(key, nullptr);
    std::vector<std::string> visited;
    for (const auto& entry : map)
        visited.push_back(entry.first);
    EXPECT_EQ(visited,
              (std::vector<std::string>{"AATypeName", "AB", "CRavlo", "a", "m_lChoice", "m_vsItemsName", "st", "v0000X"}));
}

TEST(PropertyMap, KeepsTheFirstDescriptorOfAKey)
{
    CPSPropertyMap map;
    EXPECT_TRUE(map.Add("k", nullptr));
    // A repeated key is refused with false and adds no entry, so the size stays 1.
    EXPECT_FALSE(map.Add("k", nullptr));
    EXPECT_EQ(map.Size(), 1u);
}

TEST(Parts, AsOperationsReturnPartsOfTheSameObject)
{
    PROP_BOOL flag;
    // A part is a base class subobject and may lie at another address than the object, so the
    // expected pointer comes from a cast to that same base.
    EXPECT_EQ(flag.AsPropertyInfo(), static_cast<CPSCommonPropertyInfo*>(&flag));
    EXPECT_EQ(flag.AsDependencies(), static_cast<CPSCommonPropertyDependencies*>(&flag));
    EXPECT_EQ(flag.AsStaticList(), nullptr);
    EXPECT_EQ(flag.AsPropertiesVector(), nullptr);

    TestSource source;
    EXPECT_EQ(source.AsDependencies(), nullptr);
    EXPECT_EQ(source.AsPropertyInfo(), nullptr);
    EXPECT_EQ(source.GetPropertyKind(), PSKIND_OBJECT);
    EXPECT_EQ(source.vInpSegments.AsPropertiesVector(), static_cast<CPSPropertiesVector*>(&source.vInpSegments));

    TestChoice choice;
    EXPECT_EQ(choice.AsStaticList(), static_cast<CPSStaticListBase*>(&choice));
    CVXBPSPicture picture;
    EXPECT_EQ(picture.AsDependencies(), nullptr);
}

// The value type is compared only if the object has a property info part; for a class without one
// the number in the table goes unchecked.
struct KindCase {
    const char* className;
    LONG kind;
    LONG valueType;
};

// GoogleTest finds this overload by argument type and uses it for the parameter; without it the
// raw bytes of the struct would be printed.
void PrintTo(const KindCase& c, std::ostream* os)
{
    PrintSafeName(c.className, os);
}

class PropertyKinds : public ::testing::TestWithParam<KindCase> {
protected:
    // Runs once before the first case, because every case creates its object by class name.
    static void SetUpTestSuite() { RegisterTestClasses(); }
};

TEST_P(PropertyKinds, ReportKindAndValueType)
{
    std::unique_ptr<CPSDOM> object(CPSClassRegistry::CreateObjectByClassName(GetParam().className));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetPropertyKind(), GetParam().kind);
    if (CPSCommonPropertyInfo* info = object->AsPropertyInfo()) {
        EXPECT_EQ(info->GetValueType(), GetParam().valueType);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Classes, PropertyKinds,
    ::testing::Values(KindCase{"CSampleProperty_int", 0, 0}, KindCase{"CSampleProperty_long", 0, 0},
                      KindCase{"CSampleProperty_unsigned long", 0, 0}, KindCase{"CSampleProperty_double", 0, 0},
                      KindCase{"CSampleProperty___int64", 0, 0}, KindCase{"PROP_BOOL", 0, 3},
                      KindCase{"PROP_STRING", 0, 1}, KindCase{"PROP_WSTRING", 0, 1},
                      KindCase{"PROP_ENUM_ENTRY", 3, 1}, KindCase{"CVXBPSPicture", 6, -1},
                      KindCase{"TestChoice", 2, -1}, KindCase{"CPSPropertiesVectorImpl", -1, -1},
                      KindCase{"CVXBPSObjectContainer", -1, -1}));

} // namespace
