#pragma once
// The media analyser: the type of one source (media file, DVD-Video,
// DVD-VR or audio CD), the filter that parses it, its video and audio
// streams with their durations, and for discs the source filter's title
// information. Disc sources are opened without a graph; media files are
// read from the output pins of a demuxer or splitter in a private graph,
// with the system media detector as the last resort. It lives on the stack
// of the operation that uses it, one thread at a time.

#include "Ravlo2/Engine/CRavloBaseObject.h"
#include "Ravlo2/Engine/PlayerMediaAnalyzerInterfaces.h"
#include "Ravlo2/Engine/RavloLog.h"
#include "Ravlo2/PropertySystem/CPSLock.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"

#include <string>
#include <vector>

struct ITitleInformation;

class CRavloPlayerMediaDetector : public CRavloBaseObject,
                                  public IPlayerMediaAnalyzer,
                                  public IPlayerDVDInfo,
                                  public IRavloSourceMediaInfo {
public:
    explicit CRavloPlayerMediaDetector(HRESULT* phr);
    ~CRavloPlayerMediaDetector() override;

    HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IPlayerMediaAnalyzer
    STDMETHODIMP Analyse(LPCWSTR path, LONG reserved) override;
    STDMETHODIMP AnalyseA(LPCSTR path, LONG reserved) override;
    STDMETHODIMP GetMediaType(GUID* mediaType) override;
    STDMETHODIMP GetSourceTypeName(LPSTR buffer, LONG bufferBytes, LONG* length) override;
    STDMETHODIMP IsDVD() override;
    STDMETHODIMP IsDVDVR() override;
    STDMETHODIMP IsAudioCD() override;
    STDMETHODIMP IsMediaFile() override;
    STDMETHODIMP GetReservedValue(LONG* value) override;
    STDMETHODIMP GetSourceCLSID(CLSID* clsid) override;

    // IPlayerDVDInfo
    STDMETHODIMP GetVolumeInfo(LONG* titleSetCount, LONG* discSide, LONG* regionMask) override;
    STDMETHODIMP GetTitleLocation(LONG title, LONG* titleSet, LONG* titleInSet) override;
    STDMETHODIMP GetAngleCount(LONG title, LONG* angleCount) override;
    STDMETHODIMP GetTitleSetCount(LONG* count) override;
    STDMETHODIMP GetTitleCount(LONG* count) override;
    STDMETHODIMP GetTitleDuration(LONG title, LONG reserved, LONGLONG* duration, LONG reserved2) override;
    STDMETHODIMP GetAudioStreamCount(LONG title, LONG* count) override;
    STDMETHODIMP GetSubpictureStreamCount(LONG title, LONG* count) override;
    STDMETHODIMP GetAudioLanguage(LONG title, LONG stream, LONG* language) override;
    STDMETHODIMP GetProgramChainCount(LONG title, LONG* count) override;
    STDMETHODIMP GetSubpictureLanguage(LONG title, LONG stream, LONG* language) override;
    STDMETHODIMP GetChapterCount(LONG title, LONG* count) override;
    STDMETHODIMP GetChapterDuration(LONG title, LONG chapter, LONG reserved, LONGLONG* duration) override;
    STDMETHODIMP GetVideoAttributes(LONG title, LONG* width, LONG* height, LONG* aspectX, LONG* aspectY,
                                    LONG* frameRate1000, LONG* mpegVersion, LONG* isPal, LONG* isLetterboxed) override;
    STDMETHODIMP GetSelection(LONG* title, LONG* chapter) override;
    STDMETHODIMP GetMainTitle(LONG* title) override;
    STDMETHODIMP GetChapterStart(LONG title, LONG chapter, LONG reserved, LONGLONG* start) override;
    STDMETHODIMP GetAudioAttributes(LONG title, LONG stream, LONG* format, LONG* channels, LONG* sampleRate,
                                    LONG* bitsPerSample) override;
    STDMETHODIMP GetSubpictureAttributes(LONG title, LONG stream, LONG* codingMode, LONG* type,
                                         LONG* languageExtension, LONG* streamNumber) override;

    // IRavloSourceMediaInfo
    STDMETHODIMP GetSourceInfo(SourceInformationRecord* info) override;
    STDMETHODIMP GetAudioStreamCount(LONG* count) override;
    STDMETHODIMP GetVideoStreamCount(LONG* count) override;
    STDMETHODIMP GetAudioStream(ULONG index, AudioStreamRecord* record) override;
    STDMETHODIMP GetVideoStream(ULONG index, VideoStreamRecord* record) override;
    STDMETHODIMP GetAudioStreamAt(ULONG index, AudioStreamRecord* record) override;
    STDMETHODIMP GetVideoStreamAt(ULONG index, VideoStreamRecord* record) override;

private:
    void ResetAnalysis();
    HRESULT RunAnalysis();
    HRESULT OpenDvdSource();
    HRESULT OpenDiscSource(REFCLSID clsid);
    HRESULT AnalyseMediaFile();
    HRESULT AnalyseMpeg();
    HRESULT AnalyseFlv();
    HRESULT AnalyseMp4();
    HRESULT AnalyseByTrialRender();
    HRESULT AnalyseWithMediaDetector();
    // The file reader and a demuxer in a private graph, for the MPEG and FLV analyses.
    HRESULT AnalyseDemuxer(REFCLSID demuxer, LPCWSTR name, bool listStreams, const char* codecName);
    // Appends a record for every video and audio output pin of filter.
    void AddPinRecords(IBaseFilter* filter, const char* videoCodecName);
    // The title information of the open DVD or CD source, or a failure.
    HRESULT TitleInformation(ITitleInformation** info);
    // Under the lock: call(title information) as S_OK or its failure.
    template <class Call>
    HRESULT ForwardTitleInformation(Call call);

    template <class Record>
    HRESULT CopyRecord(const std::vector<Record>& records, ULONG index, Record* record);

    CPSCriticalSection m_lock;
    RavloLog m_log;
    std::string m_path;
    std::u16string m_widePath;
    LONG m_reserved = 0;
    GUID m_mediaType = GUID_NULL;
    CLSID m_sourceClsid = GUID_NULL;
    std::string m_typeName;
    ComPtr<IBaseFilter> m_sourceFilter;
    std::vector<VideoStreamRecord> m_videoStreams;
    std::vector<AudioStreamRecord> m_audioStreams;
    SourceInformationRecord m_sourceInfo = {};
};
