/*
 * Builds the path from a file to decoded MPEG video in the caller's graph: reader, demuxer,
 * decoder. One HRESULT runs through all the steps, and the first failure skips the rest and is
 * returned. Filters added before a failure stay in the graph, and the caller's pointers may
 * already be set.
 */
#include "MpegDecodeGraph.h"

#include "DecoderChain.h"

#include "Filters/VxMPEGDemuxer/MpegDemuxer.h"
#include "Filters/VxMpegDc/MpegVideoDecoder.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"

namespace DecoderTest {

namespace {
constexpr CLSID CLSID_AsyncReader = {0xE436EBB5, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
}

HRESULT AddMpegDecoding(IGraphBuilder* graph, const std::string& path, ComPtr<IBaseFilter>& demuxer,
                        ComPtr<IBaseFilter>& decoder)
{
    // Local to this function: once added, the graph holds its own reference to the reader.
    ComPtr<IBaseFilter> reader;
    HRESULT hr = CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reader.ReleaseAndGetVoidAddressOf());
    ComPtr<IFileSourceFilter> load;
    if (SUCCEEDED(hr))
        hr = reader.As(IID_IFileSourceFilter, &load);
    const std::u16string wide(path.begin(), path.end());
    if (SUCCEEDED(hr))
        hr = load->Load(wide.c_str(), nullptr);
    if (SUCCEEDED(hr))
        hr = graph->AddFilter(reader, u"File Source");
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_VxMpegDemuxer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              demuxer.ReleaseAndGetVoidAddressOf());
    if (SUCCEEDED(hr))
        hr = graph->AddFilter(demuxer, u"Demuxer");
    // The file is loaded by now, so the reader's pin has something to offer. ConnectDirect joins
    // exactly these two pins.
    if (SUCCEEDED(hr))
        hr = graph->ConnectDirect(PinOf(reader, PINDIR_OUTPUT).Get(), PinOf(demuxer, PINDIR_INPUT).Get(), nullptr);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_VxMpegVideoDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              decoder.ReleaseAndGetVoidAddressOf());
    if (SUCCEEDED(hr))
        hr = graph->AddFilter(decoder, u"Video Decoder");
    // Unlike ConnectDirect, Connect lets the graph put other filters in between.
    if (SUCCEEDED(hr))
        hr = graph->Connect(PinOf(demuxer, PINDIR_OUTPUT, 0).Get(), PinOf(decoder, PINDIR_INPUT, 0).Get());
    return hr;
}

} // namespace DecoderTest
