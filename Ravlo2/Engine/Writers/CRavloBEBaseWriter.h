#pragma once
// The destination end of a conversion graph: holds the job's file-format
// settings, one stream chain per destination stream and the writer filter,
// and connects a source's decoded pins through the chains to that filter.
// The concrete writers choose and drive the filter for their containers.

#include "Ravlo2/Engine/CRavloBaseManager.h"
#include "Ravlo2/Engine/Sources/IRavloCnManager.h"
#include "Ravlo2/Engine/Streams/CRavloBEBaseAudioStream.h"
#include "Ravlo2/Engine/Streams/CRavloBEBaseVideoStream.h"
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"
#include "Ravlo2/Settings/CRavloBEDestStream.h"
#include "Ravlo2/Settings/CRavloBEJobEntry.h"

#include <memory>
#include <string>
#include <vector>

class CRavloBEBaseWriter {
public:
    explicit CRavloBEBaseWriter(CRavloBaseManager* graph);
    CRavloBEBaseWriter(const CRavloBEBaseWriter&) = delete;
    CRavloBEBaseWriter& operator=(const CRavloBEBaseWriter&) = delete;

    virtual void Reset();
    virtual ~CRavloBEBaseWriter();
    virtual HRESULT AddDestStream(CRavloBEDestStream* stream);
    virtual HRESULT SetFileFormatSettings(CRavloBECmFileFormatSettings* settings);
    // pass 0: single pass; 1 and 2: the passes of two.
    virtual HRESULT ConnectStreams(IRavloCnManager* source, LONG pass) = 0;
    virtual HRESULT PrepareStreams(void* unused) = 0;
    virtual HRESULT SetChapters(CRavloBEJobEntry* job);
    virtual HRESULT SetMetadata(CRavloBEJobEntry* job);
    virtual HRESULT SetFileName(const char* name, LONG mode);
    virtual HRESULT GetFileName(std::string* name);
    virtual LONGLONG GetBytesWritten();
    virtual LONGLONG GetSecondCounter();
    virtual HRESULT GetProgress(LONGLONG* current, LONGLONG* duration);
    virtual HRESULT Finish();
    virtual HRESULT Validate();
    virtual HRESULT SetTempFolder(const char* folder);
    virtual HRESULT BeginSegment(void* segment, LONG first, LONG second, LONG third);
    virtual HRESULT SetSourceAspect(LONGLONG x, LONGLONG y);
    virtual HRESULT AdjustPictureSize(int* width, int* height, IPin* pin, bool* resize, bool keepAspect,
                                      LONGLONG aspectX, LONGLONG aspectY);
    virtual LONGLONG SizeLimitToBytes(LONGLONG megabytes);
    virtual HRESULT Abort() = 0;
    virtual HRESULT SetPositions(LONGLONG start, LONGLONG stop);

    const std::string& GetTempFolder() const { return m_tempFolder; }
    IBaseFilter* GetWriterFilter() const { return m_writerFilter.Get(); }
    IBaseFilter* GetTestFilter() const { return m_testFilter.Get(); }

protected:
    // The filter GetProgress and SetPositions ask: the test filter, else the writer filter.
    IBaseFilter* ProgressFilter() const { return m_testFilter ? m_testFilter.Get() : m_writerFilter.Get(); }
    // Adds the writer filter by the writer CLSID under the name.
    HRESULT AddWriterFilter(const WCHAR* name);
    // The base settings taken, then the writer filter added under the name;
    // on failure the writer is reset.
    HRESULT TakeSettingsAndAddWriter(CRavloBECmFileFormatSettings* settings, const WCHAR* name);
    // The writer filter's file mode, then its size limit to the splitting
    // size; a failed call resets the writer, a missing interface does not.
    HRESULT SetWriterModeAndSizeLimit(int fileMode);
    // The sink's file named as given, with the mode, and remembered.
    HRESULT SetSinkFileNameWithMode(const char* name, LONG mode);
    // The sink's file named with its extension replaced; full receives that name.
    HRESULT SetSinkFileNameWithExtension(const char* name, const std::string& extension, std::string* full);
    // Removes a filter from the graph when it is in it.
    void RemoveFromGraph(IBaseFilter* filter);
    // Drops the cached seeking interface, then takes the writer filter out
    // of the graph and lets it go.
    void ReleaseWriterFilter();
    // The current file of a filter's file sink, as 8-bit text.
    HRESULT GetSinkFileName(std::string* name);
    // The file name with its extension replaced, drive, folder and name unchanged.
    static std::string WithExtension(const char* name, const std::string& extension);
    LONGLONG SplittingSizeInBytes();
    LONG ContainerFormat();

    // Pass 1 of two: the writer filter leaves the graph, the test renderer
    // takes its place and the video chain ends there.
    HRESULT ConnectFirstPassVideo(IRavloCnManager* source, bool videoInfoOnly);
    // Pass 2 of two: the test renderer leaves, the writer filter returns
    // under the name and the video chain of pass 1 ends at its input 0.
    HRESULT ConnectSecondPassVideo(const WCHAR* writerName);
    // Pass 0: the video chain built and configured, its output linked to
    // input 0, directly with the encoder's type when it gave one.
    HRESULT ConnectSinglePassVideo(IRavloCnManager* source, bool directWithType);
    // The audio streams to inputs 1, 2, ...; a direct stream either leaves
    // out the source's decoder or takes the source pin as it is.
    HRESULT ConnectAudioStreams(IRavloCnManager* source, bool removeDecoderForDirect);
    HRESULT ConnectPins(IPin* output, ULONG writerInput);
    // The pin in front of the decoder that owns decodedPin, with the decoder
    // taken out of the graph; decodedPin itself when a splitter owns it.
    HRESULT CompressedPinBehindDecoder(IPin* decodedPin, ComPtr<IPin>& compressed);

    // How a writer with a video input 0 and audio inputs 1, 2, ... links a source.
    struct ConnectRules {
        // The writer filter's name when it returns for the second pass.
        const WCHAR* secondPassName;
        // Pass 0 links the encoder to the writer directly with the type it gave.
        bool directWithEncoderType;
        // A direct audio stream leaves the source's decoder out.
        bool removeDecoderForDirectAudio;
    };
    HRESULT ConnectVideoAndAudio(IRavloCnManager* source, LONG pass, const ConnectRules& rules);
    // S_OK when a source can be linked; S_FALSE when it is linked already;
    // an error when the writer filter or source is missing, the writer is
    // not valid or there is no video pin or video stream.
    HRESULT ReadyToConnectVideo(IRavloCnManager* source);
    // The first video stream's settings ask for the source pin as it is.
    bool VideoIsDirect();
    // The source's video pin linked to input 0 as it is.
    HRESULT ConnectDirectVideo(IRavloCnManager* source);

    CRavloBaseManager* const m_graph;
    std::unique_ptr<CRavloBECmFileFormatSettings> m_settings;
    std::vector<std::unique_ptr<CRavloBEBaseAudioStream>> m_audioStreams;
    std::vector<std::unique_ptr<CRavloBEBaseVideoStream>> m_videoStreams;
    CLSID m_writerClsid = GUID_NULL;
    ComPtr<IBaseFilter> m_writerFilter;
    ComPtr<IBaseFilter> m_testFilter;
    LONG m_fileMode = 0;
    std::string m_fileName;
    CPSCriticalSection m_lock;
    bool m_connected = false;
    std::string m_tempFolder;
    ComPtr<IMediaSeeking> m_seekingCache;
    LONGLONG m_sourceAspectY = -1;
    LONGLONG m_sourceAspectX = -1;
    LONG m_alignment;
};
