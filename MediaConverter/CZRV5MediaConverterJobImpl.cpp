/*
 * Builds the description of one conversion job from a profile, a source, streams and metadata. The
 * profile comes first, since SetSource and AddStream answer E_ACCESSDENIED without one. The source
 * comes next, because SetSource clears the job before it fills it, and the streams follow.
 * GetJobXml then gives the result as text, while GetImpl gives the converter the object itself.
 * The methods that touch the job or the profile hold m_lock while they do so.
 */
#include "MediaConverter/CZRV5MediaConverterJobImpl.h"

#include "MediaConverter/MCBstrText.h"
#include "MediaConverter/MCGuardedCall.h"
#include "MediaConverter/MCProfileText.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/SourceTypeGuids.h"

#include <cmath>

namespace {

// A reference time counts units of 100 ns, so 1.5 seconds become 15,000,000.
constexpr double kUnitsPerSecond = 10'000'000.0;
// 2^63: the first value a 64-bit time cannot hold.
constexpr double kTimeLimit = 9223372036854775808.0;
// Stream ids above this count from it.
constexpr LONG kStreamIdBase = 1000;

// Seconds to 100-ns units, truncated toward zero; false for a time that is
// not a number or does not fit in 64 bits.
bool ToReferenceTime(double seconds, LONGLONG* time)
{
    const double units = seconds * kUnitsPerSecond;
    // The two bounds differ on purpose: -2^63 fits in a LONGLONG, but 2^63 does not. The test must
    // precede the cast, because converting a double that is out of range is undefined.
    if (!std::isfinite(units) || units >= kTimeLimit || units < -kTimeLimit)
        return false;
    *time = static_cast<LONGLONG>(units);
    return true;
}

} // namespace

// Each list pairs the count getter with the element getter of one kind of stream, so that CountOf
// and StreamIdOf serve all three kinds. The two members of a pair must belong to the same kind, or
// the index check would use the wrong count.
const CZRV5MediaConverterJobImpl::StreamList CZRV5MediaConverterJobImpl::kVideoStreams{
    &CRavloBEJobEntry::GetVideoStreamCount, &CRavloBEJobEntry::GetVideoStream};
const CZRV5MediaConverterJobImpl::StreamList CZRV5MediaConverterJobImpl::kAudioStreams{
    &CRavloBEJobEntry::GetAudioStreamCount, &CRavloBEJobEntry::GetAudioStream};
const CZRV5MediaConverterJobImpl::StreamList CZRV5MediaConverterJobImpl::kSubpictureStreams{
    &CRavloBEJobEntry::GetSubpictureStreamCount, &CRavloBEJobEntry::GetSubpictureStream};

CZRV5MediaConverterJobImpl::CZRV5MediaConverterJobImpl(IUnknown* outer, HRESULT* hr) : CMCUnknown(outer)
{
    *hr = MCRegisterProfileClasses();
}

CZRV5MediaConverterJobImpl::~CZRV5MediaConverterJobImpl() = default;

HRESULT CZRV5MediaConverterJobImpl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // Each interface part has its own IUnknown base, so the cast has to name the part whose
    // pointer is handed out.
    if (riid == IID_IZRV5MediaConverterJob)
        return GetInterface(static_cast<IZRV5MediaConverterJob*>(this), ppv);
    if (riid == IID_IZRV5MediaConverterJobInfo)
        return GetInterface(static_cast<IZRV5MediaConverterJobInfo*>(this), ppv);
    if (riid == IID_IZRV5MediaConverterJobIntern)
        return GetInterface(static_cast<IZRV5MediaConverterJobIntern*>(this), ppv);
    return CMCUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CZRV5MediaConverterJobImpl::SetSourceFile(BSTR destination, BSTR source, double start, double stop)
{
    return SetSource(destination, source, {0, -1, GUID_NULL}, start, stop);
}

STDMETHODIMP CZRV5MediaConverterJobImpl::SetDVDSource(BSTR destination, BSTR source, LONG title, double start,
                                                      double stop)
{
    return SetSource(destination, source, {title, -1, GUID_SourceTypeDVDVideo}, start, stop);
}

STDMETHODIMP CZRV5MediaConverterJobImpl::SetAudioCDSource(BSTR destination, BSTR source, LONG track, double start,
                                                          double stop)
{
    // The track travels in the chapter field of SourceKind, and the title stays 0. The other two
    // sources put -1 in that field.
    return SetSource(destination, source, {0, track, GUID_SourceTypeAudioCD}, start, stop);
}

HRESULT CZRV5MediaConverterJobImpl::SetSource(BSTR destination, BSTR source, const SourceKind& kind, double start,
                                              double stop)
{
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        // The profile's file settings go into the job further down, so a source cannot be set
        // without a profile.
        if (!m_profile)
            return E_ACCESSDENIED;
        if (!destination || !source)
            return E_POINTER;
        // Two positive times must lie at least one second apart: 10 to 10.5 is refused, 10 to 11
        // is accepted. With a start of 0 the check does not apply, so 0 to 0.5 passes. A NaN
        // passes as well and is caught by ToReferenceTime.
        if (stop > 0 && start > 0 && stop - start < 1)
            return E_INVALIDARG;
        // A negative stop converts the whole source.
        if (stop < 0)
            start = 0;
        // A stop of -1 arrives here with start set to 0 and becomes -10,000,000 units, so the
        // segment keeps the negative sign as its mark.
        LONGLONG rtStart = 0;
        LONGLONG rtStop = 0;
        if (!ToReferenceTime(start, &rtStart) || !ToReferenceTime(stop, &rtStop))
            return E_INVALIDARG;

        // The checks above come before this line, so a call refused for its arguments leaves the
        // previous job as it was. A failure further down does not bring the old job back.
        m_job.Clear();
        CRavloBEOneFileSource oneSource;
        oneSource.lTitle = kind.title;
        oneSource.lChapter = kind.chapter;
        oneSource.SetFileType(kind.fileType);
        HRESULT hr = oneSource.SetFileName(MCNarrowText(source).c_str());
        if (FAILED(hr))
            return hr;
        CRavloBESourceSegment segment;
        segment.rtStart = rtStart;
        segment.rtStop = rtStop;
        hr = oneSource.AddSegment(&segment);
        if (SUCCEEDED(hr))
            hr = m_job.AddSource(&oneSource);
        // Each step runs only if the one before succeeded, so hr keeps the first failure.
        if (SUCCEEDED(hr))
            hr = m_job.SetFormatSettings(&m_profile->m_CmFile);
        if (SUCCEEDED(hr))
            hr = m_job.SetName(MCNarrowText(destination).c_str());
        // Success codes other than S_OK are folded into S_OK, so callers see either S_OK or a
        // failure.
        return FAILED(hr) ? hr : S_OK;
    });
}

STDMETHODIMP CZRV5MediaConverterJobImpl::AddVideoStream(LONG streamId, BOOL direct)
{
    return AddStream(StreamKind::Video, streamId, direct);
}

STDMETHODIMP CZRV5MediaConverterJobImpl::AddAudioStream(LONG streamId, BOOL direct)
{
    return AddStream(StreamKind::Audio, streamId, direct);
}

HRESULT CZRV5MediaConverterJobImpl::AddStream(StreamKind kind, LONG streamId, BOOL direct)
{
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        if (!m_profile)
            return E_ACCESSDENIED;
        CRavloBECmFileFormatSettings& file = m_profile->m_CmFile;
        // The video and audio settings are different classes, so one side of the choice is cast to
        // the shared base. The same object is needed twice: here as codec settings for the flag,
        // and below as a CPSDOM for the stream.
        CCodecListSettingsBase& settings =
            kind == StreamKind::Video ? static_cast<CCodecListSettingsBase&>(file.m_CmVideo) : file.m_CmAudio;
        CPSDOM* settingsObject = kind == StreamKind::Video ? static_cast<CPSDOM*>(&file.m_CmVideo) : &file.m_CmAudio;
        // The flag stays in the profile, so later streams inherit it.
        settings.bDirectStream.SetValue(direct != 0);

        CRavloBEDestStream stream;
        // Comes after the flag is set, so that the settings given to this stream already carry its
        // direct mode.
        HRESULT hr = stream.ocStreamSettings.SetObject(settingsObject);
        if (FAILED(hr))
            return hr;
        // 1001 becomes 1 and 1002 becomes 2, while 5 and 1000 itself pass unchanged.
        stream.lStreamID = streamId <= kStreamIdBase ? streamId : streamId - kStreamIdBase;
        hr = kind == StreamKind::Video ? m_job.AddVideoStream(&stream) : m_job.AddAudioStream(&stream);
        return FAILED(hr) ? hr : S_OK;
    });
}

// Needs no profile, as the stream takes no codec settings. The id is stored as given, without the
// mapping AddStream does, and the second argument is ignored.
STDMETHODIMP CZRV5MediaConverterJobImpl::AddSubpictureStream(LONG streamId, LONG)
{
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        CRavloBEDestStream stream;
        stream.bMixIntoVideoStream = true;
        stream.lStreamID = streamId;
        const HRESULT hr = m_job.AddSubpictureStream(&stream);
        return FAILED(hr) ? hr : S_OK;
    });
}

STDMETHODIMP CZRV5MediaConverterJobImpl::SetProfileXml(BSTR xml)
{
    if (!xml)
        return E_POINTER;
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        // Replaces the profile only. A source already in the job is not set again, so SetSource
        // has to follow for the job to take the new file settings.
        return MCLoadProfile(MCNarrowText(xml), &m_profile);
    });
}

STDMETHODIMP CZRV5MediaConverterJobImpl::Reset()
{
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        // With the profile gone, SetSource, AddVideoStream and AddAudioStream are refused until
        // SetProfileXml succeeds again.
        m_profile.reset();
        m_job.Clear();
        return S_OK;
    });
}

STDMETHODIMP CZRV5MediaConverterJobImpl::GetJobXml(BSTR* xml)
{
    if (!xml)
        return E_POINTER;
    *xml = nullptr;
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        const std::string text = SaveToXmlString(&m_job);
        // An empty text is how a failed save shows up here; the caller then gets E_FAIL and a null
        // string.
        if (text.empty())
            return E_FAIL;
        return MCNewBstr(text, xml);
    });
}

STDMETHODIMP CZRV5MediaConverterJobImpl::SetMetadata(BSTR name, BSTR value)
{
    if (!name || !value)
        return E_POINTER;
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        return m_job.GetMediaComment()->SetItem(MCNarrowText(name).c_str(), MCNarrowText(value).c_str());
    });
}

STDMETHODIMP CZRV5MediaConverterJobImpl::ClearMetadata()
{
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        m_job.GetMediaComment()->Clear();
        return S_OK;
    });
}

STDMETHODIMP CZRV5MediaConverterJobImpl::Reserved(LONG, LONG, LONG, LONG)
{
    return S_OK;
}

STDMETHODIMP CZRV5MediaConverterJobImpl::GetDestinationFile(BSTR* name, LONG, LONG, LONG, LONG)
{
    return GetDestination(name);
}

STDMETHODIMP CZRV5MediaConverterJobImpl::GetDestinationFile2(BSTR* name, LONG, LONG, LONG, LONG)
{
    return GetDestination(name);
}

HRESULT CZRV5MediaConverterJobImpl::GetDestination(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        // The entry's lock is taken second, after m_lock, and is held until the name is copied,
        // because fileName points to text that the entry owns. Code that needs both locks must
        // keep this order.
        CPSAutoLock entryGuard(m_job.GetLock());
        const char* fileName = m_job.GetFileName();
        // A job without a name is not an error: the caller gets S_OK and a null string.
        if (!fileName)
            return S_OK;
        return MCNewBstr(fileName, name);
    });
}

STDMETHODIMP CZRV5MediaConverterJobImpl::GetVideoStreamCount(LONG* count)
{
    return CountOf(kVideoStreams, count);
}

STDMETHODIMP CZRV5MediaConverterJobImpl::GetAudioStreamCount(LONG* count)
{
    return CountOf(kAudioStreams, count);
}

STDMETHODIMP CZRV5MediaConverterJobImpl::GetSubpictureStreamCount(LONG* count)
{
    return CountOf(kSubpictureStreams, count);
}

// Calls the count getter of the given list on m_job through its member pointer, under the lock.
HRESULT CZRV5MediaConverterJobImpl::CountOf(const StreamList& list, LONG* count)
{
    if (!count)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    *count = static_cast<LONG>((m_job.*list.count)());
    return S_OK;
}

STDMETHODIMP CZRV5MediaConverterJobImpl::GetVideoStreamId(LONG index, LONG* streamId, LONG)
{
    return StreamIdOf(kVideoStreams, index, streamId);
}

STDMETHODIMP CZRV5MediaConverterJobImpl::GetAudioStreamId(LONG index, LONG* streamId, LONG)
{
    return StreamIdOf(kAudioStreams, index, streamId);
}

STDMETHODIMP CZRV5MediaConverterJobImpl::GetSubpictureStreamId(LONG index, LONG* streamId, LONG)
{
    return StreamIdOf(kSubpictureStreams, index, streamId);
}

HRESULT CZRV5MediaConverterJobImpl::StreamIdOf(const StreamList& list, LONG index, LONG* streamId)
{
    if (!streamId)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    // The negative test comes first because the cast would turn -1 into 4294967295. With two
    // streams, indexes 0 and 1 are valid and 2 gives E_INVALIDARG. The lock stays held from this
    // check to the read of the id, so the list cannot change in between through this object's
    // methods.
    if (index < 0 || static_cast<ULONG>(index) >= (m_job.*list.count)())
        return E_INVALIDARG;
    CRavloBEDestStream* stream = (m_job.*list.at)(static_cast<ULONG>(index));
    if (!stream)
        return E_FAIL;
    *streamId = stream->GetStreamID();
    return S_OK;
}

// Hands out the object's own address without adding a reference, so the caller must hold one for
// as long as it uses the pointer. The void* must be cast back to this class and not to one of its
// interfaces, whose addresses inside the object can differ.
STDMETHODIMP CZRV5MediaConverterJobImpl::GetImpl(void** object)
{
    if (!object)
        return E_POINTER;
    *object = this;
    return S_OK;
}
