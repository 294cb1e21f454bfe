/*
 * Drives the MPEG multiplexer for program and transport stream output. The container value is
 * mapped to a multiplex type, which is set on the filter together with the size limit when the
 * settings are taken. Naming, linking and the second counter go through shared helpers, while the
 * byte count is asked from the multiplexer itself. Access to the filter is made under the writer's
 * lock.
 */
#include "Ravlo2/Engine/Writers/CRavloBEMpegWriter.h"

#include "Ravlo2/Engine/Writers/WriterFilterCalls.h"

#include "Media/Filters/MuxInterfaces.h"

namespace {

// The multiplex type of a container value, 0 for none.
int MultiplexType(LONG container)
{
    switch (container) {
    case CONTAINERFORMAT_MPEG1:
        return MPEG_MUX_MPEG1;
    case CONTAINERFORMAT_VIDEO_VCD:
        return MPEG_MUX_VCD;
    case CONTAINERFORMAT_MPEG2:
        return MPEG_MUX_MPEG2;
    case CONTAINERFORMAT_VIDEO_SVCD:
        return MPEG_MUX_SVCD;
    case CONTAINERFORMAT_VIDEO_MVCD:
        return MPEG_MUX_MVCD;
    case CONTAINERFORMAT_VIDEO_DVD:
        return MPEG_MUX_DVD;
    case CONTAINERFORMAT_VIDEO_MPEG2_TS:
    case CONTAINERFORMAT_VIDEO_MPEG_TS_HD:
        return MPEG_MUX_TRANSPORT;
    default:
        return 0;
    }
}

} // namespace

CRavloBEMpegWriter::CRavloBEMpegWriter(CRavloBaseManager* graph) : CRavloBEBaseWriter(graph)
{
    m_writerClsid = CLSID_VxMpegMuxer;
}

CRavloBEMpegWriter::~CRavloBEMpegWriter()
{
    ReleaseWriterFilter();
}

HRESULT CRavloBEMpegWriter::SetFileFormatSettings(CRavloBECmFileFormatSettings* settings)
{
    CPSAutoLock lock(m_lock);
    HRESULT hr = TakeSettingsAndAddWriter(settings, u"ZRV5 Mpeg muxer");
    if (FAILED(hr))
        return hr;
    ComPtr<IMpegMuxerSettings> muxer;
    hr = m_writerFilter.As(IID_IMpegMuxerSettings, &muxer);
    if (FAILED(hr))
        return hr;
    const int type = MultiplexType(ContainerFormat());
    // The reset comes before the type and the limit so that it can't undo them. A container
    // without a multiplex type ends in E_INVALIDARG, and any failure resets the writer.
    hr = muxer->ResetSettings(0);
    if (SUCCEEDED(hr))
        hr = type ? muxer->SetMultiplexType(type) : E_INVALIDARG;
    if (SUCCEEDED(hr))
        hr = muxer->SetSizeLimitKilobytes(static_cast<int>(SplittingSizeInBytes() / 1024));
    if (FAILED(hr))
        Reset();
    return hr;
}

HRESULT CRavloBEMpegWriter::ConnectStreams(IRavloCnManager* source, LONG pass)
{
    CPSAutoLock lock(m_lock);
    return ConnectVideoAndAudio(source, pass, {u"Avi writer MS", true, true});
}

HRESULT CRavloBEMpegWriter::PrepareStreams(void*) { return S_OK; }

HRESULT CRavloBEMpegWriter::SetFileName(const char* name, LONG mode)
{
    CPSAutoLock lock(m_lock);
    // The name keeps its own extension here, and the mode is passed on, which the MP4 and FLV
    // writers don't do.
    return SetSinkFileNameWithMode(name, mode);
}

HRESULT CRavloBEMpegWriter::GetFileName(std::string* name)
{
    CPSAutoLock lock(m_lock);
    return GetSinkFileName(name);
}

LONGLONG CRavloBEMpegWriter::GetBytesWritten()
{
    CPSAutoLock lock(m_lock);
    if (!m_writerFilter)
        return 0;
    ComPtr<IMpegMuxerSettings> muxer;
    HRESULT hr = m_writerFilter.As(IID_IMpegMuxerSettings, &muxer);
    UINT kilobytes = 0;
    if (SUCCEEDED(hr))
        hr = muxer->GetKilobytesWritten(&kilobytes);
    // A failure code comes back in place of the count; HRESULT is signed, so it shows as a
    // negative number.
    if (FAILED(hr))
        return hr;
    // Widening before the multiplication keeps large files right: 5,000,000 kilobytes give
    // 5,120,000,000 bytes, more than 32 bits hold.
    return static_cast<LONGLONG>(kilobytes) * 1024;
}

LONGLONG CRavloBEMpegWriter::GetSecondCounter()
{
    CPSAutoLock lock(m_lock);
    return SecondCounterOf(m_writerFilter);
}

HRESULT CRavloBEMpegWriter::Finish()
{
    CPSAutoLock lock(m_lock);
    // With no streams linked there is nothing to finish, which counts as success.
    if (!m_connected)
        return S_FALSE;
    return m_writerFilter ? S_OK : E_FAIL;
}

HRESULT CRavloBEMpegWriter::Validate()
{
    CPSAutoLock lock(m_lock);
    return m_writerFilter ? S_OK : E_POINTER;
}

HRESULT CRavloBEMpegWriter::Abort() { return S_FALSE; }
