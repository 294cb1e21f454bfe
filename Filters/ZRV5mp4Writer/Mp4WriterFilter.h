#pragma once
// "VX Mp4 Writer": MP4, PSP, 3GPP and 3GPP2 files with optional RTP hint
// tracks (MP4 only), chapters and artist, title and comment tags.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/MuxFilter.h"
#include "Media/Filters/MuxInterfaces.h"

#include <string>
#include <vector>

class Mp4WriterFilter final : public Media::MuxFilter, public IMp4WriterSettings, public IMp4WriterMetadata {
public:
    Mp4WriterFilter();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Reserved3() override;
    STDMETHODIMP SetFileType(int type) override;
    STDMETHODIMP Reserved5() override;
    STDMETHODIMP SetSizeLimit(LONGLONG bytes) override;
    STDMETHODIMP Reserved7() override;
    STDMETHODIMP SetHintTracks(BOOL hint) override;
    STDMETHODIMP AddChapterMark(LONGLONG time) override;

    STDMETHODIMP Reserved4() override;
    STDMETHODIMP Reserved6() override;
    STDMETHODIMP Reserved8() override;
    STDMETHODIMP Reserved9() override;
    STDMETHODIMP Reserved10() override;
    STDMETHODIMP Reserved11() override;
    STDMETHODIMP Reserved12() override;
    STDMETHODIMP Reserved13() override;
    STDMETHODIMP SetArtist(const char* artist) override;
    STDMETHODIMP SetTitle(const char* title) override;
    STDMETHODIMP SetComment(const char* comment) override;

protected:
    HRESULT PlanFile(Media::MuxPlan* plan) override;

private:
    HRESULT SetTag(std::string& tag, const char* value);

    ModuleObjectToken m_token;
    int m_fileType = MP4_FILE_TYPE_MP4;
    bool m_hintTracks = false;
    std::vector<REFERENCE_TIME> m_chapterMarks;
    std::string m_artist;
    std::string m_title;
    std::string m_comment;
};
