#pragma once
// One conversion as the engine wires it: file reader and AVI splitter with
// a decoder behind each compressed stream, whose decoded pins the engine's
// writer connects through its video and audio chains.

#include "ConversionTarget.h"

#include "Ravlo2/Engine/CRavloGraph.h"
#include "Ravlo2/Engine/Sources/CRavloCnManager.h"

#include <memory>
#include <string>

namespace conversionbench {

class ConversionChain {
public:
    explicit ConversionChain(const ConversionTarget& target) : m_target(target) {}
    ~ConversionChain();
    ConversionChain(const ConversionChain&) = delete;
    ConversionChain& operator=(const ConversionChain&) = delete;

    HRESULT Build(const std::string& input, const std::string& output);
    // Runs to the end of every stream, stops, and lets the writer complete the file.
    HRESULT Run();

private:
    // Registers the decoded form of a splitter pin on the pin model.
    HRESULT AddDecodedPin(IPin* splitterPin, bool video);
    HRESULT AddStream(CPSDOM* settings);

    const ConversionTarget& m_target;
    std::unique_ptr<CRavloGraph> m_graph;
    std::unique_ptr<CRavloBECmFileFormatSettings> m_settings;
    std::unique_ptr<CRavloBEBaseWriter> m_writer;
    CRavloCnManager m_pins;
};

} // namespace conversionbench
