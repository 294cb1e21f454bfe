#pragma once
// AVI files through the AVI / Windows Media writer filter in AVI mode; the
// streams arrive encoded.

#include "Ravlo2/Engine/Writers/CRavloBEBaseWriter.h"

class CRavloBEAviWriter : public CRavloBEBaseWriter {
public:
    explicit CRavloBEAviWriter(CRavloBaseManager* graph);
    ~CRavloBEAviWriter() override;

    HRESULT SetFileFormatSettings(CRavloBECmFileFormatSettings* settings) override;
    HRESULT ConnectStreams(IRavloCnManager* source, LONG pass) override;
    HRESULT PrepareStreams(void* unused) override;
    HRESULT SetFileName(const char* name, LONG mode) override;
    HRESULT GetFileName(std::string* name) override;
    LONGLONG GetBytesWritten() override;
    LONGLONG GetSecondCounter() override;
    HRESULT Finish() override;
    HRESULT Validate() override;
    HRESULT Abort() override;
};
