#pragma once
// Calls on the writer filters that several writers share.

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"

#include <string>

// IFileSinkFilter2::SetFileName without a media type, then SetMode (its
// result ignored) when withMode is set.
HRESULT SetSinkFileName(IBaseFilter* filter, const std::string& name, bool withMode, LONG mode);
// Counter 0 of the filter's second counter; 0 without the interface.
LONGLONG SecondCounterOf(IBaseFilter* filter);
