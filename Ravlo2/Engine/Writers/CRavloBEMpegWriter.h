#pragma once
// MPEG-1, MPEG-2, VCD, SVCD, MVCD, DVD and transport-stream files through
// the MPEG multiplexer.

#include "Ravlo2/Engine/Writers/CRavloBEBaseWriter.h"

class CRavloBEMpegWriter : public CRavloBEBaseWriter {
public:
    explicit CRavloBEMpegWriter(CRavloBaseManager* graph);
    ~CRavloBEMpegWriter() override;

    HRESULT SetFileFormatSettings(CRavloBECmFileFormatSettings* settings) override;
    HRESULT ConnectStreams(IRavloCnManager* source, LONG pass) override;
    HRESULT PrepareStreams(void* unused) override;
    HRESULT SetFileName(const char* name, LONG mode) override;
    HRESULT GetFileName(std::string* name) override;
    // Kilobytes written times 1024; a failed query gives its HRESULT.
    LONGLONG GetBytesWritten() override;
    LONGLONG GetSecondCounter() override;
    HRESULT Finish() override;
    HRESULT Validate() override;
    HRESULT Abort() override;
};
