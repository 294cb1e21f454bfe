/*
 * Four interface pointers hold one and the same filter, so a title chosen through one can be read
 * back through another. SetUp opens COM, finds the disc and creates the source, while loading is
 * left to each test or derived fixture.
 */
#pragma once
// What the DVD source tests share: the source created through COM, loaded
// from the authored disc, with its title interfaces at hand.

#include "Filters/VXDvdPlusSource/TitleInterfaces.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"
#include "tests/Support/DvdFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace DvdTest {

inline constexpr REFERENCE_TIME UNITS_PER_SECOND = 10'000'000;
// At 25 pictures a second one picture lasts 400,000 units.
inline constexpr REFERENCE_TIME FRAME = UNITS_PER_SECOND / 25;

// The added half makes the cast, which cuts toward zero, round to the nearest unit for times of
// zero or more.
inline REFERENCE_TIME Seconds(double seconds) { return static_cast<REFERENCE_TIME>(seconds * UNITS_PER_SECOND + 0.5); }

class DvdSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        root = TestSupport::SharedDvdFixture();
        ASSERT_FALSE(root.empty()) << "dvdauthor could not author the disc";
        CreateSource();
    }
    // A new source in place of the one the test has.
    void CreateSource()
    {
        // These pointers hold references that would keep the old filter alive beside its
        // replacement.
        selection.Reset();
        info.Reset();
        file.Reset();
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxDvdPlusSource, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         source.ReleaseAndGetVoidAddressOf()));
        ASSERT_EQ(S_OK, source.As(IID_IFileSourceFilter, &file));
        ASSERT_EQ(S_OK, source.As(IID_ITitleInformation, &info));
        ASSERT_EQ(S_OK, source.As(IID_ITitleSelection, &selection));
    }
    void TearDown() override
    {
        // Every reference has to go before CoUninitialize, which can unload the filter's code.
        selection.Reset();
        info.Reset();
        file.Reset();
        source.Reset();
        CoUninitialize();
    }

    HRESULT Load(const std::string& path)
    {
        // Each byte becomes one UTF-16 unit, so paths are expected to be ASCII.
        const std::u16string wide(path.begin(), path.end());
        return file->Load(wide.c_str(), nullptr);
    }
    std::string VideoTs(const std::string& name = {}) const { return root + "/VIDEO_TS" + (name.empty() ? "" : "/" + name); }

    std::string root;
    ComPtr<IBaseFilter> source;
    ComPtr<IFileSourceFilter> file;
    ComPtr<ITitleInformation> info;
    ComPtr<ITitleSelection> selection;
};

} // namespace DvdTest
