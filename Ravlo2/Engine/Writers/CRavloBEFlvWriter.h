/*
 * Declares the base writer's variant for the FLV multiplexer. It adds no state of its own: the
 * filter, streams, settings and lock it works with are inherited, and its overrides supply the
 * choices and checks particular to this container.
 */
#pragma once
// Flash Video files through the FLV multiplexer.

#include "Ravlo2/Engine/Writers/CRavloBEBaseWriter.h"

class CRavloBEFlvWriter : public CRavloBEBaseWriter {
public:
    explicit CRavloBEFlvWriter(CRavloBaseManager* graph);

    HRESULT SetFileFormatSettings(CRavloBECmFileFormatSettings* settings) override;
    HRESULT ConnectStreams(IRavloCnManager* source, LONG pass) override;
    HRESULT PrepareStreams(void* unused) override;
    HRESULT SetChapters(CRavloBEJobEntry* job) override;
    HRESULT SetMetadata(CRavloBEJobEntry* job) override;
    HRESULT SetFileName(const char* name, LONG mode) override;
    HRESULT GetFileName(std::string* name) override;
    LONGLONG GetBytesWritten() override;
    LONGLONG GetSecondCounter() override;
    HRESULT Finish() override;
    HRESULT Validate() override;
    HRESULT Abort() override;
};
