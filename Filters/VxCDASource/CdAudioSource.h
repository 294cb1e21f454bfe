#pragma once
// The audio-CD source: Load names a disc or one of its tracks (see
// CdDiscPath.h), the title interfaces choose a track and report durations,
// and output pin 0 carries the chosen track, or every audio track of the
// disc, as a RIFF WAVE byte stream for the WAVE parser. The disc is title 0;
// its tracks are chapters numbered as on the disc.

#include "Filters/Common/FilterModule.h"
#include "Filters/VXDvdPlusSource/TitleInterfaces.h"
#include "Filters/VxCDASource/CdDisc.h"
#include "Filters/VxCDASource/CdWaveStream.h"
#include "Media/StreamOutputPin.h"
#include "Platform/DirectShow/Base/FilterBase.h"

#include <memory>
#include <string>

inline constexpr CLSID CLSID_VxCdAudioSource = {
    0x03187F29, 0xC2BB, 0x4D54, {0x9C, 0x5C, 0x77, 0x06, 0x26, 0xC8, 0x62, 0x7B}};

class CdAudioSource final : public FilterBase,
                            public IFileSourceFilter,
                            public ITitleInformation,
                            public ITitleSelection,
                            private Media::OfferedStream {
public:
    CdAudioSource();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;

    STDMETHODIMP GetVolumeInfo(LONG* titleSetCount, LONG* discSide, LONG* regionMask) override;
    STDMETHODIMP GetTitleLocation(LONG title, LONG* titleSet, LONG* titleInSet) override;
    STDMETHODIMP GetAngleCount(LONG title, LONG* angleCount) override;
    STDMETHODIMP Reserved6() override;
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

    STDMETHODIMP Reserved3() override;
    STDMETHODIMP SelectTitle(LONG title) override;
    STDMETHODIMP SelectChapter(LONG title, LONG chapter) override;
    STDMETHODIMP Reserved7() override;
    STDMETHODIMP Reserved8() override;
    STDMETHODIMP Reserved9() override;
    STDMETHODIMP Reserved10() override;
    STDMETHODIMP Reserved11() override;
    STDMETHODIMP Reserved12() override;
    STDMETHODIMP ApplySelection() override;

private:
    ~CdAudioSource() override = default;

    // The WAVE stream of the selected tracks, as the pin offers it.
    bool HasStream() const override { return !m_stream.IsEmpty(); }
    GUID StreamSubtype() const override;
    HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got) override;
    HRESULT Length(LONGLONG* total) override;

    // S_OK for a title (0) and chapter (-1 or an audio track) that can be played.
    HRESULT CheckChoice(LONG title, LONG chapter) const;
    // The audio tracks a chapter plays: one, or all for -1.
    std::vector<CdTrack> TracksOf(LONG chapter) const;
    LONGLONG DurationOf(LONG chapter) const;

    CdWaveStream m_stream;
    Media::StreamOutputPin* m_pin;
    std::shared_ptr<CdDisc> m_disc;
    std::u16string m_fileName;
    LONG m_chapter = -1;
    LONG m_chosenChapter = -1;
    ModuleObjectToken m_token;
};
