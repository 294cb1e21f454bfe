#pragma once
// Windows Media files (WMV, ASF and the handheld ASF flavour) through the
// AVI / Windows Media writer filter, which gets the streams described in
// stream records; for WMV it encodes the uncompressed video and audio itself.

#include "Ravlo2/Engine/Writers/CRavloBEBaseWriter.h"
#include "Ravlo2/Engine/Writers/WmfStreamRecords.h"

class CRavloBEWmfWriter : public CRavloBEBaseWriter {
public:
    explicit CRavloBEWmfWriter(CRavloBaseManager* graph);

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

private:
    // Video stream through the chain: the first uncompressed type of the
    // source pin with the format flags, linked with Connect.
    HRESULT ConnectChainVideo(IRavloCnManager* source, LONG pass);
    HRESULT DescribeStreams();
    HRESULT DescribeAudioStream(IWriterStreamDescription* description, WmfRecordVariant variant);
    // Completes an IMA ADPCM block through the ADPCM codec.
    HRESULT CompleteImaAdpcmFormat(WmfAudioFormat* format);

    std::string m_extension;
    std::string m_fullFileName;
};
