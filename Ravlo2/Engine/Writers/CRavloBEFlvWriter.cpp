/*
 * Sets up Flash Video output by handing a multiplexer CLSID to the shared base class, which adds
 * the filter, builds the stream chains and links them. SetFileFormatSettings has to run first,
 * because it puts the filter in the graph, and SetFileName and Validate return E_POINTER while
 * there is none. Byte and second counters are reported as -1.
 */
#include "Ravlo2/Engine/Writers/CRavloBEFlvWriter.h"

#include "Ravlo2/Engine/Writers/WriterFilterCalls.h"

#include "Media/Filters/MuxInterfaces.h"

CRavloBEFlvWriter::CRavloBEFlvWriter(CRavloBaseManager* graph) : CRavloBEBaseWriter(graph)
{
    m_writerClsid = CLSID_VxFlvMuxer;
}

HRESULT CRavloBEFlvWriter::SetFileFormatSettings(CRavloBECmFileFormatSettings* settings)
{
    CPSAutoLock lock(m_lock);
    return TakeSettingsAndAddWriter(settings, u"FLV Muxer");
}

HRESULT CRavloBEFlvWriter::ConnectStreams(IRavloCnManager* source, LONG pass)
{
    CPSAutoLock lock(m_lock);
    return ConnectVideoAndAudio(source, pass, {u"Mp4 Writer", false, false});
}

HRESULT CRavloBEFlvWriter::PrepareStreams(void*)
{
    CPSAutoLock lock(m_lock);
    return S_OK;
}

// S_FALSE passes a SUCCEEDED test, so a job with chapters goes on although none are written.
HRESULT CRavloBEFlvWriter::SetChapters(CRavloBEJobEntry* job) { return job ? S_FALSE : E_POINTER; }

HRESULT CRavloBEFlvWriter::SetMetadata(CRavloBEJobEntry*) { return S_OK; }

HRESULT CRavloBEFlvWriter::SetFileName(const char* name, LONG)
{
    CPSAutoLock lock(m_lock);
    if (!m_writerFilter || !name)
        return E_POINTER;
    return SetSinkFileName(m_writerFilter, name, false, 0);
}

HRESULT CRavloBEFlvWriter::GetFileName(std::string* name)
{
    CPSAutoLock lock(m_lock);
    return GetSinkFileName(name);
}

LONGLONG CRavloBEFlvWriter::GetBytesWritten() { return -1; }

LONGLONG CRavloBEFlvWriter::GetSecondCounter() { return -1; }

HRESULT CRavloBEFlvWriter::Finish()
{
    CPSAutoLock lock(m_lock);
    return S_OK;
}

HRESULT CRavloBEFlvWriter::Validate()
{
    CPSAutoLock lock(m_lock);
    if (!m_writerFilter)
        return E_POINTER;
    // Exactly one video stream is accepted; a job with audio alone fails here just as one with two
    // videos does.
    return m_videoStreams.size() == 1 ? S_OK : E_FAIL;
}

HRESULT CRavloBEFlvWriter::Abort() { return S_FALSE; }
