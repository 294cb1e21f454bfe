#pragma once
// Audio-only files (MP3, MPEG audio, Ogg Vorbis, WMA, WAVE) through the
// audio writer filter: one audio stream, with metadata.

#include "Ravlo2/Engine/Writers/CRavloBEBaseWriter.h"

class CRavloBEAudioWriter : public CRavloBEBaseWriter {
public:
    explicit CRavloBEAudioWriter(CRavloBaseManager* graph);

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
