#pragma once
// One table-driven test over every settings class: an object saves, loads back and clones to the same text.
// Each group of classes adds its own table:
//
//   INSTANTIATE_TEST_SUITE_P(Video, SettingsRoundTrip, ::testing::ValuesIn(kVideoCases), SettingsRoundTripName);
//
// A case's make function returns an object whose values differ from the constructor's in every member
// group, so a member that is lost on the way shows. Classes that are created by name while loading (vector
// items, container content) must be registered by the make function or by RegisterSettingsTestClasses.

#include "Ravlo2/PropertySystem/CPSDOM.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>

struct SettingsRoundTripCase {
    const char* className;
    std::function<std::unique_ptr<CPSDOM>()> make;
};

inline void PrintTo(const SettingsRoundTripCase& c, std::ostream* os) { *os << c.className; }

class SettingsRoundTrip : public ::testing::TestWithParam<SettingsRoundTripCase> {
protected:
    void SetUp() override;
};

// Test names are the class names.
struct SettingsRoundTripName {
    std::string operator()(const ::testing::TestParamInfo<SettingsRoundTripCase>& info) const
    {
        return info.param.className;
    }
};

// Builds the maps of the property system's value classes and of the job description, enumeration and
// audio classes, so that documents can create them by name.
void RegisterSettingsTestClasses();
