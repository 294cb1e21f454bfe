/*
 * These tests drive the filter catalogue through CRavloFiltersManager handles: the rows that the
 * first handle fills in, the rows added by hand, and the choice CreateFilter makes between a row's
 * module and COM. Handles share one table, so several tests put the handle in an inner scope to
 * see what its release does to added rows and loaded modules. IsModuleLoaded gives the evidence
 * for loads and unloads, and BuiltinFilterClass puts a class within COM's reach while it lives.
 * Tests that add a row and expect S_OK depend on earlier tests having released their handles and
 * filters.
 */
#include "CatalogueTestModule.h"
#include "EngineTestSupport.h"

#include "Ravlo2/Engine/CRavloFiltersManager.h"
#include "Ravlo2/Engine/FilterCatalogueRows.h"

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Win32/HResult.h"

#include <gtest/gtest.h>

#include <ostream>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace cataloguetest;
using namespace enginetest;

// Two classes of the catalogue's own rows. The values must equal those in the table, or
// GetFilterName returns null for them.
inline constexpr CLSID CLSID_MpegMuxer = {0xACE5E609, 0x530D, 0x45C3, {0xA7, 0x1D, 0xA0, 0x25, 0xC1, 0x17, 0x4B, 0x7F}};
inline constexpr CLSID CLSID_Mpeg2Codec = {
    0x04AD00DC, 0xD809, 0x4AC4, {0xA4, 0xBE, 0xA7, 0x5A, 0x2F, 0xF3, 0x1A, 0x00}};
// Classes no module serves.
inline constexpr CLSID CLSID_ComOnly = {0x5E1A9C40, 0x2B7D, 0x4F13, {0x8A, 0x61, 0x0C, 0x3E, 0x94, 0x27, 0xB1, 0x10}};
// Differs from CLSID_ComOnly in the last byte alone, 0x11 against 0x10, so a look-up that compared
// less than the whole GUID would mix up the two rows.
inline constexpr CLSID CLSID_Nowhere = {0x5E1A9C40, 0x2B7D, 0x4F13, {0x8A, 0x61, 0x0C, 0x3E, 0x94, 0x27, 0xB1, 0x11}};
// A row may name this module, since AddFilterEntry doesn't look for the file; CreateFilter finds
// out and turns to COM.
constexpr char kAbsentModule[] = "EngCatalogueAbsent.ax";

// HostFolder already ends with the separator, so the name is simply appended.
std::string InHostFolder(const char* moduleFileName)
{
    return HostFolder() + moduleFileName;
}

// A missing name becomes the text "(null)", so the comparison fails with a readable message;
// building a u16string from a null pointer is undefined.
std::u16string Text(const WCHAR* text)
{
    return text ? std::u16string(text) : std::u16string(u"(null)");
}

// The catalogue's rows, by module, in the order the table must keep.
const char* const kRowModulesInOrder[] = {
    "DivXEnc.ax", "DivXdec.ax", "VxAviWriter.ax", "VxAviWriterMS.ax", "VXInfTee.ax", "VxLameWrapper.ax",
    "VxAudioWriter.ax", "VxHttpRadio.ax", "VxMpegDc.ax", "VXMvrSource.ax", "VXDvdPlusSource.ax",
    "VxFlowPuller.ax", "zrv5_dshow.dll", "zrv5_dshow.dll", "ac3filter.ax", "VxKeyPosFinder.ax", "VXASFilter.ax",
    "VxAudioTransform.ax", "VxOggVorbisEncoder.ax", "VXWmfFrRtCr.ax", "VxAcmMp3Wrapper.ax", "ZRV5AMRDecoder.ax",
    "ZRV5AMREncoder.ax", "ZRV5mp4Source.ax", "ZRV5mp4Writer.ax", "VxCDASource.ax", "VxAudioVisualization.ax",
    "VxTRnd.ax", "ZRV5AACEncoder.ax", "ZRV5AACDecoder.ax", "VxADPCMCodec.ax", "ZRV5LPCMDecoder.ax",
    "VXDeinterlacer.ax", "VXBlackBorder.ax", "VXDTSDecoder.ax", "VxAudioNormalizer.ax", "VxMPEGDemuxer.ax",
    "ZRV5VideoResizer.ax", "ZRV5x2Codec.ax", "ZRV5x2Codec.ax", "ZRV5FlashDemuxer.ax", "ZRV5H263Decoder.ax",
    "ZRV5MJPEGCodec.ax", "ZRV5H263Decoder.ax", "ZRV5FLVMuxer.ax", "ZRV5MpegAudioCodec.ax",
    "ZRV5MpegAudioCodec.ax", "ZRV5Mpeg2Codec.ax", "ZRV5Mpeg2Codec.ax", "ZRV5MpegMuxer.ax", "vxmcspmpeg.ax",
    "vxmcdsmpeg.ax", "vxmcdsmpeg.ax", "vxmcesmpeg.ax", "vxmcevmpeg.ax", "vxmceampeg.ax",
};

TEST(FilterCatalogueTest, FirstHandleFillsTheRowsInOrderOfTheTable)
{
    // Must stop the test on a mismatch: the loop below indexes the expected list with the table's
    // row count.
    ASSERT_EQ(std::size(kRowModulesInOrder), kFilterCatalogueRowCount);
    for (std::size_t row = 0; row < kFilterCatalogueRowCount; ++row)
        EXPECT_STREQ(kRowModulesInOrder[row], kFilterCatalogueRows[row].moduleFileName) << "row " << row;
    CRavloFiltersManager catalogue;
    EXPECT_EQ(Text(catalogue.GetFilterName(CLSID_MpegMuxer)), u"ZRV5 MPEG format muxer");
    EXPECT_EQ(Text(catalogue.GetFilterName(CLSID_VxTestRenderer)), u"VX Test Renderer");
    // Names are compared character by character, so the two spaces before "Codec" belong to the
    // expected text.
    EXPECT_EQ(Text(catalogue.GetFilterName(CLSID_Mpeg2Codec)), u"ZRV5 MPEG1/2 Vedeo  Codec");
    EXPECT_EQ(catalogue.GetFilterName(CLSID_Nowhere), nullptr);
    // S_FALSE is the answer for a class that already has a row, so offering each row again shows
    // that the first handle put it in, and changes nothing.
    for (const FilterCatalogueRow& row : kFilterCatalogueRows)
        EXPECT_EQ(catalogue.AddFilterEntry(row.clsid, row.moduleFileName, row.friendlyName), S_FALSE)
            << row.moduleFileName;
}

TEST(FilterCatalogueTest, AddFilterEntryRefusesIncompleteRowsAndKeepsExistingOnes)
{
    CRavloFiltersManager catalogue;
    // Each of the three calls lacks one part of a row: the class, the module or the name.
    EXPECT_EQ(catalogue.AddFilterEntry(GUID_NULL, FullModule, u"Null class"), E_INVALIDARG);
    EXPECT_EQ(catalogue.AddFilterEntry(CLSID_Nowhere, nullptr, u"No module"), E_INVALIDARG);
    EXPECT_EQ(catalogue.AddFilterEntry(CLSID_Nowhere, FullModule, nullptr), E_INVALIDARG);
    // The two refused calls for this class must not have left a partial row behind.
    EXPECT_EQ(catalogue.GetFilterName(CLSID_Nowhere), nullptr);

    // S_FALSE still passes SUCCEEDED; the caller learns only from the exact code that its module
    // and name were ignored and the first ones stay.
    EXPECT_EQ(catalogue.AddFilterEntry(CLSID_MpegMuxer, FullModule, u"Another name"), S_FALSE);
    EXPECT_EQ(Text(catalogue.GetFilterName(CLSID_MpegMuxer)), u"ZRV5 MPEG format muxer");

    EXPECT_EQ(catalogue.AddFilterEntry(CLSID_Nowhere, kAbsentModule, u"Added"), S_OK);
    EXPECT_EQ(Text(catalogue.GetFilterName(CLSID_Nowhere)), u"Added");
}

TEST(FilterCatalogueTest, LastReleaseEmptiesTheTableAndTheNextHandleFillsItAgain)
{
    {
        // Two handles on the same table: it must be emptied when the second of them goes, at the
        // closing brace.
        CRavloFiltersManager first;
        CRavloFiltersManager second;
        ASSERT_EQ(first.AddFilterEntry(CLSID_Nowhere, kAbsentModule, u"Extra row"), S_OK);
    }
    CRavloFiltersManager catalogue;
    // The extra row went with the table; the 56 rows are back.
    EXPECT_EQ(catalogue.GetFilterName(CLSID_Nowhere), nullptr);
    for (const FilterCatalogueRow& row : kFilterCatalogueRows)
        EXPECT_EQ(catalogue.AddFilterEntry(row.clsid, row.moduleFileName, row.friendlyName), S_FALSE)
            << row.moduleFileName;
}

TEST(FilterCatalogueTest, CreateFilterChecksItsArguments)
{
    CRavloFiltersManager catalogue;
    EXPECT_EQ(catalogue.CreateFilter(nullptr, CLSID_VxTestRenderer), E_POINTER);
    // A non-null pointer that is never dereferenced. It shows that CreateFilter itself sets the
    // output to null on failure, which a pointer that was null from the start couldn't show.
    auto* stale = reinterpret_cast<IBaseFilter*>(&catalogue);
    IBaseFilter* filter = stale;
    EXPECT_EQ(catalogue.CreateFilter(&filter, GUID_NULL), E_INVALIDARG);
    EXPECT_EQ(filter, nullptr);
}

TEST(FilterCatalogueTest, ModuleInTheHostFolderIsLoadedOnceAndKeptForTheRow)
{
    const std::string path = InHostFolder(FullModule);
    // The module must not be mapped yet, or the checks below could be met by someone else's load.
    ASSERT_FALSE(IsModuleLoaded(path));
    {
        CRavloFiltersManager catalogue;
        ASSERT_EQ(catalogue.AddFilterEntry(CLSID_Filter, FullModule, u"Catalogue test filter"), S_OK);
        // Declared after the catalogue and so released before it. A filter still alive when the
        // catalogue goes would keep the module mapped and fail the last check.
        ComPtr<IBaseFilter> filter;
        ASSERT_EQ(catalogue.CreateFilter(&filter, CLSID_Filter), S_OK);
        EXPECT_EQ(ClassOf(filter.Get()), CLSID_Filter);
        // With no filter left alive, the row's own load is all that holds the module.
        filter.Reset();
        EXPECT_TRUE(IsModuleLoaded(path)) << "the row keeps its module while the catalogue is held";

        ASSERT_EQ(catalogue.CreateFilter(&filter, CLSID_Filter), S_OK);
        EXPECT_EQ(ClassOf(filter.Get()), CLSID_Filter);
    }
    // One FreeLibrary unmapped it: the second creation took no load of its own.
    EXPECT_FALSE(IsModuleLoaded(path));
}

TEST(FilterCatalogueTest, RowsSharingAModuleEachLoadItAndAllLoadsAreFreed)
{
    const std::string path = InHostFolder(FullModule);
    {
        CRavloFiltersManager catalogue;
        ASSERT_EQ(catalogue.AddFilterEntry(CLSID_Filter, FullModule, u"First class"), S_OK);
        // Same file, different class: each row makes its own load, so the module's load count
        // reaches two and it is unmapped only when both rows have freed theirs.
        ASSERT_EQ(catalogue.AddFilterEntry(CLSID_SecondFilter, FullModule, u"Second class"), S_OK);
        ComPtr<IBaseFilter> first;
        ComPtr<IBaseFilter> second;
        ASSERT_EQ(catalogue.CreateFilter(&first, CLSID_Filter), S_OK);
        ASSERT_EQ(catalogue.CreateFilter(&second, CLSID_SecondFilter), S_OK);
        EXPECT_EQ(ClassOf(first.Get()), CLSID_Filter);
        EXPECT_EQ(ClassOf(second.Get()), CLSID_SecondFilter);
    }
    EXPECT_FALSE(IsModuleLoaded(path));
}

TEST(FilterCatalogueTest, ModuleThatRefusesToUnloadStaysWithItsRowAndTheOtherRowsReturn)
{
    const std::string path = InHostFolder(FullModule);
    // Lives outside the scope below, so that the last handle is released while a filter of the
    // module still exists.
    ComPtr<IBaseFilter> survivor;
    {
        CRavloFiltersManager catalogue;
        ASSERT_EQ(catalogue.AddFilterEntry(CLSID_Filter, FullModule, u"Held filter"), S_OK);
        ASSERT_EQ(catalogue.CreateFilter(&survivor, CLSID_Filter), S_OK);
    }
    // A live filter: the module's DllCanUnloadNow says no.
    EXPECT_TRUE(IsModuleLoaded(path));
    {
        CRavloFiltersManager catalogue;
        // S_FALSE from a fresh handle: the row of the module that stayed loaded outlived the
        // release, unlike the added row in the test on refilling the table.
        EXPECT_EQ(catalogue.AddFilterEntry(CLSID_Filter, FullModule, u"Held filter"), S_FALSE);
        EXPECT_EQ(Text(catalogue.GetFilterName(CLSID_Filter)), u"Held filter");
        EXPECT_EQ(Text(catalogue.GetFilterName(CLSID_MpegMuxer)), u"ZRV5 MPEG format muxer");
        // The kept row must not stop the 56 standard rows from being filled in again beside it.
        for (const FilterCatalogueRow& row : kFilterCatalogueRows)
            EXPECT_EQ(catalogue.AddFilterEntry(row.clsid, row.moduleFileName, row.friendlyName), S_FALSE);

        ComPtr<IBaseFilter> another;
        ASSERT_EQ(catalogue.CreateFilter(&another, CLSID_Filter), S_OK);
        // The older filter goes here and the newer one at the closing brace, before the catalogue,
        // so this time the module can be unloaded.
        survivor.Reset();
    }
    EXPECT_FALSE(IsModuleLoaded(path));
}

TEST(FilterCatalogueTest, ModuleFoundOnlyByTheLibrarySearchIsLoadedByItsBareName)
{
    const std::string folder = ENGINE_TEST_LIBRARY_PATH_DIR;
    const char* searchPath = std::getenv("LD_LIBRARY_PATH");
    // Decides between parent and child: the child gets the folder on its path, so it skips this
    // block and can't spawn a further child.
    if (!searchPath || !std::strstr(searchPath, folder.c_str())) {
        // The library search reads its path when the process starts: run
        // this case again in a child that has the folder on it.
        const std::string program = HostFolder() + "EngineTests";
        // Has to spell the suite and test name exactly, so that the child runs this one case.
        const std::string filter =
            "--gtest_filter=FilterCatalogueTest.ModuleFoundOnlyByTheLibrarySearchIsLoadedByItsBareName";
        const std::string pathVariable = "LD_LIBRARY_PATH=" + folder;
        std::vector<char*> environment;
        // Copies the environment without its LD_LIBRARY_PATH entry; 16 is the length of
        // "LD_LIBRARY_PATH=" with the equals sign. The child then sees only the value added below.
        for (char** entry = environ; *entry; ++entry) {
            if (std::strncmp(*entry, "LD_LIBRARY_PATH=", 16) != 0)
                environment.push_back(*entry);
        }
        // The vector holds bare pointers, so pathVariable must live until posix_spawn returns. The
        // null after it ends the list.
        environment.push_back(const_cast<char*>(pathVariable.c_str()));
        environment.push_back(nullptr);
        char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(filter.c_str()), nullptr};
        pid_t child = 0;
        // posix_spawn returns an error number directly, with 0 for success; errno isn't involved.
        ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WEXITSTATUS means something only after a normal exit, so a child killed by a signal
        // fails at the first condition.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the case failed in the child process";
        return;
    }

    const std::string path = folder + "/" + LibraryPathModule;
    ASSERT_FALSE(IsModuleLoaded(InHostFolder(LibraryPathModule)));
    {
        CRavloFiltersManager catalogue;
        ASSERT_EQ(catalogue.AddFilterEntry(CLSID_Filter, LibraryPathModule, u"Library search"), S_OK);
        ComPtr<IBaseFilter> filter;
        ASSERT_EQ(catalogue.CreateFilter(&filter, CLSID_Filter), S_OK);
        EXPECT_EQ(ClassOf(filter.Get()), CLSID_Filter);
        // The mapped path lies in the library folder although the row gave a bare file name, which
        // shows that the library search found it.
        EXPECT_TRUE(IsModuleLoaded(path));
    }
    EXPECT_FALSE(IsModuleLoaded(path));
}

TEST(FilterCatalogueTest, RowWhoseModuleIsNowhereIsCreatedThroughCom)
{
    // Serves CLSID_ComOnly alone. Both rows below name the same absent module, so COM's answer is
    // what sets their results apart.
    BuiltinFilterClass registered(CLSID_ComOnly);
    CRavloFiltersManager catalogue;
    ASSERT_EQ(catalogue.AddFilterEntry(CLSID_ComOnly, kAbsentModule, u"Registered only"), S_OK);
    ASSERT_EQ(catalogue.AddFilterEntry(CLSID_Nowhere, kAbsentModule, u"Not registered"), S_OK);

    ComPtr<IBaseFilter> filter;
    EXPECT_EQ(catalogue.CreateFilter(&filter, CLSID_ComOnly), S_OK);
    EXPECT_EQ(ClassOf(filter.Get()), CLSID_ComOnly);

    EXPECT_EQ(catalogue.CreateFilter(&filter, CLSID_Nowhere), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(filter.Get(), nullptr);
}

TEST(FilterCatalogueTest, ClassOutsideTheTableGoesToComEvenWhenAModuleInTheHostFolderServesIt)
{
    CRavloFiltersManager catalogue;
    ComPtr<IBaseFilter> filter;
    // FullModule can make this class, but no row says so: the request goes straight to COM, which
    // doesn't know the class yet.
    EXPECT_EQ(catalogue.CreateFilter(&filter, CLSID_Filter), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(filter.Get(), nullptr);
    EXPECT_FALSE(IsModuleLoaded(InHostFolder(FullModule)));

    BuiltinFilterClass registered(CLSID_Filter);
    EXPECT_EQ(catalogue.CreateFilter(&filter, CLSID_Filter), S_OK);
    EXPECT_FALSE(IsModuleLoaded(InHostFolder(FullModule)));
}

// One failing row and the result CreateFilter must give for it. The label also becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct ModuleFailureCase {
    const char* what;
    CLSID clsid;
    const char* moduleFileName;
    HRESULT expected;
};

// GoogleTest finds this by argument-dependent look-up and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const ModuleFailureCase& c, std::ostream* os)
{
    *os << c.what;
}

class FilterCatalogueModuleFailureTest : public testing::TestWithParam<ModuleFailureCase> {};

TEST_P(FilterCatalogueModuleFailureTest, FailureIsReturnedWithoutComFallbackAndTheModuleIsNotKept)
{
    const ModuleFailureCase& failure = GetParam();
    // COM could make the class: a fall-back would show as a success.
    BuiltinFilterClass registered(failure.clsid);
    CRavloFiltersManager catalogue;
    ASSERT_EQ(catalogue.AddFilterEntry(failure.clsid, failure.moduleFileName, u"Failing row"), S_OK);
    IBaseFilter* filter = reinterpret_cast<IBaseFilter*>(&catalogue);
    EXPECT_EQ(catalogue.CreateFilter(&filter, failure.clsid), failure.expected);
    EXPECT_EQ(filter, nullptr);
    // A module that was loaded and then failed must have been freed again, though the catalogue is
    // still held here.
    EXPECT_FALSE(IsModuleLoaded(InHostFolder(failure.moduleFileName)));
}

// The factory's own failure code comes through unchanged. The two-character name "ax" is accepted
// when the row is added and refused with E_INVALIDARG only on creation.
INSTANTIATE_TEST_SUITE_P(
    Modules, FilterCatalogueModuleFailureTest,
    testing::Values(ModuleFailureCase{"NoCanUnloadNow", CLSID_Filter, NoUnloadExportModule, E_INVALIDARG},
                    ModuleFailureCase{"NoGetClassObject", CLSID_Filter, NoClassObjectModule, E_INVALIDARG},
                    ModuleFailureCase{"FactoryFails", CLSID_FailingFactory, FullModule, FactoryFailure},
                    ModuleFailureCase{"FactoryGivesNothing", CLSID_NoObject, FullModule, E_FAIL},
                    ModuleFailureCase{"ModuleNameTooShort", CLSID_Filter, "ax", E_INVALIDARG}),
    [](const testing::TestParamInfo<ModuleFailureCase>& info) { return std::string(info.param.what); });

TEST(FilterCatalogueTest, EverySuccessOfTheFactoryIsReportedAsSOk)
{
    CRavloFiltersManager catalogue;
    ASSERT_EQ(catalogue.AddFilterEntry(CLSID_QuietSuccess, FullModule, u"Quiet success"), S_OK);
    ComPtr<IBaseFilter> filter;
    // Compared with S_OK exactly, since SUCCEEDED would also let another success code through.
    EXPECT_EQ(catalogue.CreateFilter(&filter, CLSID_QuietSuccess), S_OK);
    EXPECT_EQ(ClassOf(filter.Get()), CLSID_QuietSuccess);
}

TEST(FilterCatalogueTest, TestRendererComesFromItsModuleInTheHostFolder)
{
    const std::string path = InHostFolder("VxTRnd.ax");
    ASSERT_FALSE(IsModuleLoaded(path));
    {
        CRavloFiltersManager catalogue;
        ComPtr<IBaseFilter> renderer;
        // No row is added first: this class is one of the table's own.
        ASSERT_EQ(catalogue.CreateFilter(&renderer, CLSID_VxTestRenderer), S_OK);
        EXPECT_EQ(ClassOf(renderer.Get()), CLSID_VxTestRenderer);
        EXPECT_TRUE(IsModuleLoaded(path));
        // Declared last and so released first, before the renderer and the catalogue; a reference
        // left over would keep the module mapped.
        ComPtr<IUnknown> types;
        EXPECT_EQ(renderer->QueryInterface(IID_TestRendererTypes, types.ReleaseAndGetVoidAddressOf()), S_OK);
    }
    EXPECT_FALSE(IsModuleLoaded(path));
}

}  // namespace
