#pragma once
// The engine's diagnostic log. It produces no output: Printf formats its text
// and drops it, and every dump and error description goes through Printf.
// Only wide-text messages are kept, in memory.

#include "Ravlo2/PropertySystem/CPSLock.h"

#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaTypes.h"
#include "Platform/DirectShow/Interfaces/PinInterfaces.h"
#include "Platform/Win32/HResult.h"

#include <string>
#include <vector>

class RavloLog {
public:
    RavloLog() = default;
    RavloLog(const RavloLog&) = delete;
    RavloLog& operator=(const RavloLog&) = delete;
    virtual ~RavloLog() = default;

    // Microsoft's format dialect, cut at 511 characters; the number of
    // characters formatted.
    virtual int Printf(const char* format, ...);
    // Kept as 8-bit text of at most 259 characters.
    virtual void AddMessage(const WCHAR* text);
    virtual void AddMessageString(std::string text);
    virtual int LogError(HRESULT hr);
    virtual int GetMessageCount();
    // Null outside the list; valid until the list next changes.
    virtual const char* GetMessage(int index);
    virtual HRESULT SaveToFile(const char* path);
    virtual void Clear();
    virtual HRESULT DumpWaveFormat(const WAVEFORMATEX* format);
    virtual HRESULT DumpBitmapInfoHeader(const BITMAPINFOHEADER* header);
    virtual HRESULT DumpVideoInfoHeader(const VIDEOINFOHEADER* header);
    virtual HRESULT DumpVideoInfoHeader2(const VIDEOINFOHEADER2* header);
    // "hh:mm:ss", held until the next call.
    virtual const char* GetTimeText();
    virtual HRESULT DumpMediaType(const AM_MEDIA_TYPE* mediaType);
    virtual HRESULT DumpPinMediaType(IPin* pin);

    // Held until the next call.
    const char* FourCCText(DWORD compression);

private:
    void DumpVideoWindowLines(const RECT& source, const RECT& target, DWORD bitRate, DWORD bitErrorRate,
                              REFERENCE_TIME timePerFrame);

    std::vector<std::string> m_messages;
    CPSCriticalSection m_lock;
    char m_fourCC[5] = {};
    char m_timeText[9] = {};
};

// For a failure, describes it as LogError does and records nothing.
void ReportDirectShowError(HRESULT hr);
