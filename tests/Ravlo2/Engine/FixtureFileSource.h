#pragma once
// A small source back end for the writer tests: a file reader and the AVI
// splitter or WAVE parser, a decoder behind each compressed stream, and the
// decoded pins registered on the pin model. The first pass of two takes the
// video only; the second adds the audio.

#include "Ravlo2/Engine/Sources/CRavloBEBaseSource.h"

#include <string>

namespace writertest {

class FixtureFileSource final : public CRavloBEBaseSource {
public:
    using CRavloBEBaseSource::CRavloBEBaseSource;

    HRESULT Open(const std::string& fileName, const std::vector<StreamSelectionRecord>& selection,
                 LONG extra) override;
    HRESULT BuildAudioPart() override;
    HRESULT CheckReady() override { return m_splitter ? S_OK : E_FAIL; }

private:
    // Registers the decoded form of each splitter pin of the major type.
    HRESULT AddStreams(REFGUID major);

    ComPtr<IBaseFilter> m_splitter;
};

} // namespace writertest
