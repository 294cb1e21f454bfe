#pragma once
// A file reader and the MPEG demuxer on a file, with the MPEG video decoder
// on the demuxer's first pin, added to a graph.

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"

#include <string>

namespace DecoderTest {

HRESULT AddMpegDecoding(IGraphBuilder* graph, const std::string& path, ComPtr<IBaseFilter>& demuxer,
                        ComPtr<IBaseFilter>& decoder);

} // namespace DecoderTest
