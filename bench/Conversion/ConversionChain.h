#pragma once
// One conversion as the engine wires it: file reader and AVI splitter, a
// decoder for each compressed stream, then per stream the encoder linked to
// the decoder's output, the frame-rate corrector and the resizer put in
// front of the encoder where the target needs them (video), the PCM
// transformer (audio), and the writer behind both encoders.

#include "ConversionTarget.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/DirectShowInterfaces.h"

#include <functional>
#include <string>

namespace conversionbench {

class ConversionChain {
public:
    explicit ConversionChain(const ConversionTarget& target) : m_target(target) {}
    ~ConversionChain();
    ConversionChain(const ConversionChain&) = delete;
    ConversionChain& operator=(const ConversionChain&) = delete;

    HRESULT Build(const std::u16string& input, const std::u16string& output);
    // Runs to the end of every stream, stops, and takes the writer out of
    // the graph so that it completes the file.
    HRESULT Run();

private:
    HRESULT AddModule(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& module);
    // The splitter's pin, or the output of the decoder put behind it.
    HRESULT DecodedPin(IPin* splitterPin, bool video, ComPtr<IPin>& decoded);
    HRESULT BuildVideo(IPin* splitterPin);
    HRESULT BuildAudio(IPin* splitterPin);
    // Puts a module between the encoder's input and the pin linked to it,
    // configured once its input is linked.
    HRESULT InsertBeforeEncoder(IBaseFilter* encoder, REFCLSID clsid, LPCWSTR name,
                                const std::function<HRESULT(IBaseFilter*)>& configure);
    HRESULT ConnectToWriter(IBaseFilter* encoder);

    const ConversionTarget& m_target;
    ComPtr<IGraphBuilder> m_graph;
    ComPtr<IBaseFilter> m_writer;
};

} // namespace conversionbench
