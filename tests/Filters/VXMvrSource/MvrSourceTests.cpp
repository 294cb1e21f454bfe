// The DVD-VR source recognises a recording's manager file and nothing else.

#include "Filters/VXMvrSource/MvrSource.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Creates a new source and an empty folder for each test. Unlike a disc, a recording needs no
// authoring here, since the tests write the few bytes that are looked at.
class MvrSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        CreateSource();
    }
    void CreateSource()
    {
        file.Reset();
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxMvrSource, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         source.ReleaseAndGetVoidAddressOf()));
        ASSERT_EQ(S_OK, source.As(IID_IFileSourceFilter, &file));
    }
    void TearDown() override
    {
        // Both references go before COM is closed.
        file.Reset();
        source.Reset();
        CoUninitialize();
    }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = folder.File(name);
        // The unnamed stream is destroyed at the end of this statement, so the file is complete
        // and closed before Load opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    HRESULT Load(const std::string& path)
    {
        const std::u16string wide(path.begin(), path.end());
        return file->Load(wide.c_str(), nullptr);
    }

    TestSupport::TemporaryFolder folder{"ravlo-mvr-"};
    ComPtr<IBaseFilter> source;
    ComPtr<IFileSourceFilter> file;
};

TEST_F(MvrSourceTest, LoadsOnlyAManagerFile)
{
    // The 12 characters of the signature and 500 zero bytes make 512.
    const std::string manager = std::string("DVD_RTR_VMG0") + std::string(500, '\0');
    // What is written and what is asked for are separate, so a row can differ in case, leave the
    // file out or name the folder itself. An empty file name writes nothing.
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
        std::string loaded;
        HRESULT expected;
    };
    const Case cases[] = {
        {"manager", "VR_MANGR.IFO", manager, "VR_MANGR.IFO", S_OK},
        {"lower-case file", "vr_mangr.ifo", manager, "VR_MANGR.IFO", S_OK},
        {"other content", "VR_MANGR.IFO", "DVDVIDEO-VMG" + std::string(500, '\0'), "VR_MANGR.IFO",
         VFW_E_INVALID_FILE_FORMAT},
        {"too short", "VR_MANGR.IFO", "DVD_RTR", "VR_MANGR.IFO", VFW_E_INVALID_FILE_FORMAT},
        {"another name", "VIDEO_TS.IFO", manager, "VIDEO_TS.IFO", VFW_E_INVALID_FILE_FORMAT},
        {"missing", "", "", "VR_MANGR.IFO", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"folder", "", "", "", VFW_E_INVALID_FILE_FORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last row wrote, or the missing file would be found after all.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        if (!c.file.empty())
            Write(c.file, c.bytes);
        // A new source keeps one row's load from affecting the next.
        CreateSource();
        EXPECT_EQ(c.expected, Load(folder.File(c.loaded)));
    }
}

TEST_F(MvrSourceTest, LoadedFileIsReportedAndNoPinsAppear)
{
    LPOLESTR name = nullptr;
    // There is no name to report until a file has been loaded.
    EXPECT_EQ(E_FAIL, file->GetCurFile(&name, nullptr));
    // The signature alone is enough, without the padding used above.
    const std::string path = Write("VR_MANGR.IFO", "DVD_RTR_VMG0");
    ASSERT_EQ(S_OK, Load(path));
    ASSERT_EQ(S_OK, file->GetCurFile(&name, nullptr));
    EXPECT_EQ(std::u16string(path.begin(), path.end()), std::u16string(name));
    // The name was allocated for the caller, who has to free it.
    CoTaskMemFree(name);
    ComPtr<IEnumPins> pins;
    ASSERT_EQ(S_OK, source->EnumPins(&pins));
    IPin* pin = nullptr;
    // Even after a successful load the source offers no pins.
    EXPECT_EQ(S_FALSE, pins->Next(1, &pin, nullptr));
}

} // namespace
