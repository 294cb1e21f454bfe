#pragma once
// The set-up that the file paths give the ZRV5 video decoder before its
// input is connected: the parameter block is read, two of its words are
// cleared and it is written back.

#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"

// The failure of the interface query or of either exchange.
HRESULT ConfigureZrv5FileDecoder(IBaseFilter* decoder);
