#pragma once
// One conversion as the engine wires it: the single-file source opens the
// input, and the engine's writer connects its decoded pins through its video
// and audio chains.

#include "bench/ConversionCommon/ConversionTarget.h"

#include "Ravlo2/Engine/CRavloGraph.h"
#include "Ravlo2/Engine/Sources/CRavloBEUniFileSource.h"

#include <memory>
#include <string>
#include <vector>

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
    HRESULT AddStream(CPSDOM* settings, LONG kind);

    const ConversionTarget& m_target;
    std::unique_ptr<CRavloGraph> m_graph;
    std::unique_ptr<CRavloBECmFileFormatSettings> m_settings;
    std::unique_ptr<CRavloBEBaseWriter> m_writer;
    std::unique_ptr<CRavloBEUniFileSource> m_source;
    // The destination streams the writer took, for the source's Open.
    std::vector<StreamSelectionRecord> m_selection;
};

} // namespace conversionbench
