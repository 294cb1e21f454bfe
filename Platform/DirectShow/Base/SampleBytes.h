#pragma once
// The bytes a media sample holds: E_INVALIDARG for a negative length or a
// length without a buffer, so callers can index what they get.

#include "Platform/DirectShow/Interfaces/PinInterfaces.h"

HRESULT SampleBytes(IMediaSample* sample, const BYTE** data, LONG* size);
