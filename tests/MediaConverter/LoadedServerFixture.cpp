/*
 * Loads the server module from beside the running test program and reaches its objects through the
 * exported functions. SetUp resolves the two exports, CreateObject uses the first to get a class
 * factory, and TearDown asks the second whether the module is idle before unloading it. The
 * remaining helpers convert between UTF-8 and BSTR, check interface answers, and act as the outer
 * object in aggregation.
 */
#include "tests/MediaConverter/LoadedServerFixture.h"

#include "Platform/Win32/CodePageText.h"
#include "Ravlo2/Settings/RegisterPersistableClasses.h"

#include <filesystem>

namespace {

constexpr char kModuleFile[] = "ZRV5MediaConverter.dll";

} // namespace

std::string ServerModulePath()
{
    // The link gives the program's real path, so the working directory does not matter:
    // /build/tests/run leads to the module in /build/tests.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / kModuleFile).string();
}

void LoadedServerTest::SetUp()
{
    // The test reads the module's XML text with classes of its own.
    RegisterPersistableClasses();
    m_module = LoadLibraryA(ServerModulePath().c_str());
    ASSERT_NE(m_module, nullptr) << ServerModulePath();
    m_getClassObject = reinterpret_cast<PFN_DllGetClassObject>(GetProcAddress(m_module, "DllGetClassObject"));
    m_canUnloadNow = reinterpret_cast<PFN_DllCanUnloadNow>(GetProcAddress(m_module, "DllCanUnloadNow"));
    ASSERT_NE(m_getClassObject, nullptr);
    ASSERT_NE(m_canUnloadNow, nullptr);
}

void LoadedServerTest::TearDown()
{
    // GoogleTest runs TearDown even when an assertion ended SetUp early, so the load may have
    // failed.
    if (!m_module)
        return;
    EXPECT_EQ(m_canUnloadNow(), S_OK) << "objects of the module left alive";
    EXPECT_TRUE(FreeLibrary(m_module));
}

HRESULT LoadedServerTest::CreateObject(REFCLSID clsid, IUnknown* outer, REFIID iid, void** object)
{
    ComPtr<IClassFactory> factory;
    const HRESULT hr = m_getClassObject(clsid, IID_IClassFactory, factory.ReleaseAndGetVoidAddressOf());
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(outer, iid, object);
}

HostBstr::HostBstr(const std::string& utf8Text)
{
    const std::u16string wide = Utf8ToUtf16(utf8Text);
    m_text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

void ExpectInterfaceAnswers(IUnknown* object, std::span<const InterfaceAnswer> answers)
{
    ComPtr<IUnknown> identity;
    ASSERT_EQ(object->QueryInterface(IID_IUnknown, identity.ReleaseAndGetVoidAddressOf()), S_OK);
    for (const InterfaceAnswer& answer : answers) {
        SCOPED_TRACE(answer.name);
        // Starts as a non-null dummy, so a null afterwards proves that the refusing object cleared
        // it.
        void* out = reinterpret_cast<void*>(1);
        ASSERT_EQ(object->QueryInterface(answer.iid, &out), answer.expected);
        if (answer.expected != S_OK) {
            EXPECT_EQ(out, nullptr);
            continue;
        }
        ComPtr<IUnknown> part;
        // Attach takes over the reference QueryInterface returned, which is then released at the
        // end of this pass.
        part.Attach(static_cast<IUnknown*>(out));
        ComPtr<IUnknown> partIdentity;
        ASSERT_EQ(part->QueryInterface(IID_IUnknown, partIdentity.ReleaseAndGetVoidAddressOf()), S_OK);
        EXPECT_EQ(partIdentity.Get(), identity.Get()) << "one object";
    }
}

std::string TakeText(BSTR text)
{
    // A null BSTR has length 0 and gives an empty string. The conversion has to finish before the
    // text is freed.
    const std::string utf8 = Utf16ToUtf8(std::u16string_view(text ? text : u"", SysStringLen(text)));
    SysFreeString(text);
    return utf8;
}

void TestOuterObject::ReleaseInner()
{
    if (m_inner)
        m_inner->Release();
    // Cleared so that the destructor's later call releases nothing twice and QueryInterface
    // refuses everything but IUnknown.
    m_inner = nullptr;
}

STDMETHODIMP TestOuterObject::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *ppv = this;
        AddRef();
        return S_OK;
    }
    if (!m_inner) {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    return m_inner->QueryInterface(riid, ppv);
}
