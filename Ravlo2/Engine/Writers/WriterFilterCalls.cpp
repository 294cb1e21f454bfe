/*
 * Reaches optional interfaces of a writer filter to set its output file or read its counter.
 */
#include "Ravlo2/Engine/Writers/WriterFilterCalls.h"

#include "Media/Filters/MuxInterfaces.h"
#include "Platform/Win32/CodePageText.h"

HRESULT SetSinkFileName(IBaseFilter* filter, const std::string& name, bool withMode, LONG mode)
{
    ComPtr<IFileSinkFilter2> sink;
    HRESULT hr = ComPtr<IBaseFilter>(filter).As(IID_IFileSinkFilter2, &sink);
    if (FAILED(hr))
        return hr;
    hr = sink->SetFileName(Utf8ToUtf16(name).c_str(), nullptr);
    if (FAILED(hr))
        return hr;
    // Reached only after the name was accepted, so a failed SetFileName never changes the mode.
    if (withMode)
        sink->SetMode(static_cast<DWORD>(mode));
    return S_OK;
}

LONGLONG SecondCounterOf(IBaseFilter* filter)
{
    ComPtr<IWriterSecondCounter> counter;
    LONGLONG value = 0;
    // A null filter skips the query and gives 0.
    if (filter && SUCCEEDED(ComPtr<IBaseFilter>(filter).As(IID_IWriterSecondCounter, &counter)))
        counter->GetCounter(&value, 0);
    return value;
}
