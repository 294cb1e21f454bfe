/*
 * Declares the writer for the MP4 family. Beyond the inherited filter and streams it keeps two
 * strings that link separate calls: applying the settings decides the extension, and naming the
 * file consumes it.
 */
#pragma once
// MP4, 3GPP and PSP files through the MP4 writer filter, with chapter marks
// and metadata.

#include "Ravlo2/Engine/Writers/CRavloBEBaseWriter.h"

#include "Media/Filters/MuxInterfaces.h"

class CRavloBEMp4Writer : public CRavloBEBaseWriter {
public:
    explicit CRavloBEMp4Writer(CRavloBaseManager* graph);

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

private:
    HRESULT ApplyFileType(IMp4WriterSettings* settings);

    // Starts with a dot once ApplyFileType has set it, and is empty before that.
    std::string m_extension;
    // Receives the name with the replaced extension from SetFileName.
    std::string m_fullFileName;
};
