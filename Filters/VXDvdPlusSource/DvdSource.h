#pragma once
// The DVD-Video source: Load opens a disc folder's IFO files, the title
// interfaces answer from them, and ApplySelection gives the output pins the
// selected title or chapter: video, then each audio stream, then each
// subpicture stream, in the title's stream order. The pins' time line and
// seeking start at the selection's start and end at its end.

#include "Filters/Common/FilterModule.h"
#include "Filters/VXDvdPlusSource/DvdDisc.h"
#include "Filters/VXDvdPlusSource/DvdTitleBytes.h"
#include "Filters/VXDvdPlusSource/TitleInterfaces.h"
#include "Media/Filters/SplitterFilter.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"

class DvdSource final : public Media::SplitterFilter,
                        public IFileSourceFilter,
                        public ITitleInformation,
                        public ITitleSelection {
public:
    DvdSource();
    ~DvdSource() override;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;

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
                                    LONG* frameRate1000, LONG* mpegVersion, LONG* isPal,
                                    LONG* isLetterboxed) override;
    STDMETHODIMP GetSelection(LONG* title, LONG* chapter) override;
    STDMETHODIMP GetMainTitle(LONG* title) override;
    STDMETHODIMP GetChapterStart(LONG title, LONG chapter, LONG reserved, LONGLONG* start) override;
    STDMETHODIMP GetAudioAttributes(LONG title, LONG stream, LONG* format, LONG* channels, LONG* sampleRate,
                                    LONG* bitsPerSample) override;
    STDMETHODIMP GetSubpictureAttributes(LONG title, LONG stream, LONG* codingMode, LONG* type,
                                         LONG* languageExtension, LONG* streamNumber) override;

    // Slots without a method: E_NOTIMPL. Slot 6 of both interfaces is one override.
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved8() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved9() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved10() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved11() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved12() override { return E_NOTIMPL; }

    // Absolute positions past the selection's end are taken as its end: the
    // bytes run on into the next chapter.
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;

    STDMETHODIMP SelectTitle(LONG title) override;
    STDMETHODIMP SelectChapter(LONG title, LONG chapter) override;
    STDMETHODIMP ApplySelection() override;

protected:
    bool AcceptsContainer(Media::ContainerKind kind) const override;
    int PinRank(int stream) const override;
    std::unique_ptr<Media::SplitterOutputPin> CreateOutputPin(std::u16string name) override;
    HRESULT StreamMediaType(int stream, MediaType* type) override;
    // Every stream lasts as long as the selection.
    REFERENCE_TIME StreamEnd(int stream) const override;

private:
    const Dvd::Title* TitleAt(LONG title) const;
    // Under the filter's lock, the title interfaces' lookups: answer gets the
    // open disc (else E_UNEXPECTED), or the title, the title of a chapter
    // from -1 (the whole title) up, or the title's audio or subpicture stream
    // (else E_INVALIDARG), and the method returns S_OK.
    template <typename Answer> HRESULT AnswerDisc(Answer answer);
    template <typename Answer> HRESULT AnswerTitle(LONG title, Answer answer);
    template <typename Answer> HRESULT AnswerChapter(LONG title, LONG chapter, Answer answer);
    template <typename Stream, typename Answer>
    HRESULT AnswerStream(LONG title, LONG stream, std::vector<Stream> Dvd::Title::*streams, Answer answer);
    // Where the title's audio (or subpicture) stream list has the program
    // stream's stream id, or -1.
    static int AudioIndexOf(const Dvd::Title& title, int streamId);
    static int SubpictureIndexOf(const Dvd::Title& title, int streamId);
    template <typename Stream> static int IndexOf(const std::vector<Stream>& streams, int streamId);
    void LabelPins();

    ModuleObjectToken m_token;
    std::u16string m_fileName;
    std::unique_ptr<Dvd::Disc> m_disc;
    LONG m_title = 0;
    LONG m_chapter = -1;
    // The selection the pins carry; m_applied is null until ApplySelection.
    const Dvd::Title* m_applied = nullptr;
    LONG m_appliedChapter = -1;
    REFERENCE_TIME m_appliedDuration = 0;
    std::unique_ptr<Dvd::TitleBytes> m_bytes;
};
