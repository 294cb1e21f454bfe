/*
 * Writes AVI files by running the shared writer steps on a filter switched to AVI mode. The
 * settings come first, since they add the filter that the name, connection and statistics calls
 * use, and Finish closes the file after the run. Settings, names and connections are handled under
 * m_lock, because the base helpers for them rely on the caller's lock.
 */
#include "Ravlo2/Engine/Writers/CRavloBEAviWriter.h"

#include "Ravlo2/Engine/Writers/WriterFilterCalls.h"

#include "Media/Filters/MuxInterfaces.h"
#include "Platform/Com/ComApi.h"

CRavloBEAviWriter::CRavloBEAviWriter(CRavloBaseManager* graph) : CRavloBEBaseWriter(graph)
{
    m_writerClsid = CLSID_VxAviWriterMS;
}

CRavloBEAviWriter::~CRavloBEAviWriter()
{
    // The base destructor only drops its reference, so the filter has to leave the graph here,
    // while its pointer is still held.
    ReleaseWriterFilter();
}

HRESULT CRavloBEAviWriter::SetFileFormatSettings(CRavloBECmFileFormatSettings* settings)
{
    CPSAutoLock lock(m_lock);
    HRESULT hr = TakeSettingsAndAddWriter(settings, u"VX AviWriter");
    if (FAILED(hr))
        return hr;
    return SetWriterModeAndSizeLimit(WRITER_MODE_AVI);
}

HRESULT CRavloBEAviWriter::ConnectStreams(IRavloCnManager* source, LONG pass)
{
    CPSAutoLock lock(m_lock);
    // The rules give the name under which the second pass puts the writer back, ask for a direct
    // connection with the encoder's own type first, and have a decoder taken out in front of
    // direct audio.
    return ConnectVideoAndAudio(source, pass, {u"Avi writer MS", true, true});
}

HRESULT CRavloBEAviWriter::PrepareStreams(void*) { return S_OK; }

HRESULT CRavloBEAviWriter::SetFileName(const char* name, LONG mode)
{
    CPSAutoLock lock(m_lock);
    return SetSinkFileNameWithMode(name, mode);
}

HRESULT CRavloBEAviWriter::GetFileName(std::string* name)
{
    CPSAutoLock lock(m_lock);
    return GetSinkFileName(name);
}

LONGLONG CRavloBEAviWriter::GetBytesWritten()
{
    CPSAutoLock lock(m_lock);
    ComPtr<IWriterStatistics> statistics;
    LONGLONG bytes = 0;
    if (m_writerFilter && SUCCEEDED(m_writerFilter.As(IID_IWriterStatistics, &statistics)))
        statistics->GetBytesWritten(&bytes);
    return bytes;
}

LONGLONG CRavloBEAviWriter::GetSecondCounter()
{
    CPSAutoLock lock(m_lock);
    return SecondCounterOf(m_writerFilter);
}

HRESULT CRavloBEAviWriter::Finish()
{
    CPSAutoLock lock(m_lock);
    // With nothing connected there is no file to finish, which is S_FALSE and not an error.
    if (!m_connected)
        return S_FALSE;
    if (!m_writerFilter)
        return E_FAIL;
    ComPtr<IWriterSizeLimit> size;
    HRESULT hr = m_writerFilter.As(IID_IWriterSizeLimit, &size);
    if (SUCCEEDED(hr))
        hr = size->FinishFile();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CRavloBEAviWriter::Validate()
{
    CPSAutoLock lock(m_lock);
    if (!m_writerFilter)
        return E_POINTER;
    if (m_videoStreams.size() != 1)
        return E_FAIL;
    // The text of the name isn't checked; the writer only has to answer the query.
    std::string current;
    return FAILED(GetSinkFileName(&current)) ? E_FAIL : S_OK;
}

HRESULT CRavloBEAviWriter::Abort() { return S_FALSE; }
