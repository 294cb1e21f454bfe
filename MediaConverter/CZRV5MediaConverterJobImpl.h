#pragma once
// The job object: one job description and the profile it is built from. The
// host gives the profile as XML text, then the source with its time range
// and the destination, then the streams and the metadata; the object copies
// the profile's settings into the description as it goes. The converter
// takes the description as XML text and the metadata, which the text does
// not carry, through GetImpl.

#include "MediaConverter/CMCUnknown.h"
#include "MediaConverter/IZRV5MediaConverterJob.h"
#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/Settings/CRavloBEJobEntry.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfile.h"

#include <memory>

class CZRV5MediaConverterJobImpl final : public CMCUnknown,
                                         public CMCInterfacePart<CZRV5MediaConverterJobImpl, IZRV5MediaConverterJob>,
                                         public CMCInterfacePart<CZRV5MediaConverterJobImpl, IZRV5MediaConverterJobInfo>,
                                         public CMCInterfacePart<CZRV5MediaConverterJobImpl, IZRV5MediaConverterJobIntern> {
public:
    // Aggregates: outer may be the controlling object.
    CZRV5MediaConverterJobImpl(IUnknown* outer, HRESULT* hr);
    ~CZRV5MediaConverterJobImpl() override;

    HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // The description and the lock every method holds, for the converter.
    CRavloBEJobEntry& JobEntry() { return m_job; }
    CPSCriticalSection& JobLock() { return m_lock; }

    // IZRV5MediaConverterJob
    STDMETHODIMP SetSourceFile(BSTR destination, BSTR source, double start, double stop) override;
    STDMETHODIMP SetDVDSource(BSTR destination, BSTR source, LONG title, double start, double stop) override;
    STDMETHODIMP SetAudioCDSource(BSTR destination, BSTR source, LONG track, double start, double stop) override;
    STDMETHODIMP AddVideoStream(LONG streamId, BOOL direct) override;
    STDMETHODIMP AddAudioStream(LONG streamId, BOOL direct) override;
    STDMETHODIMP AddSubpictureStream(LONG streamId, LONG reserved) override;
    STDMETHODIMP SetProfileXml(BSTR xml) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP GetJobXml(BSTR* xml) override;
    STDMETHODIMP SetMetadata(BSTR name, BSTR value) override;
    STDMETHODIMP ClearMetadata() override;

    // IZRV5MediaConverterJobInfo
    STDMETHODIMP Reserved(LONG reserved1, LONG reserved2, LONG reserved3, LONG reserved4) override;
    STDMETHODIMP GetDestinationFile(BSTR* name, LONG reserved1, LONG reserved2, LONG reserved3,
                                    LONG reserved4) override;
    STDMETHODIMP GetDestinationFile2(BSTR* name, LONG reserved1, LONG reserved2, LONG reserved3,
                                     LONG reserved4) override;
    STDMETHODIMP GetVideoStreamCount(LONG* count) override;
    STDMETHODIMP GetAudioStreamCount(LONG* count) override;
    STDMETHODIMP GetSubpictureStreamCount(LONG* count) override;
    STDMETHODIMP GetVideoStreamId(LONG index, LONG* streamId, LONG reserved) override;
    STDMETHODIMP GetAudioStreamId(LONG index, LONG* streamId, LONG reserved) override;
    STDMETHODIMP GetSubpictureStreamId(LONG index, LONG* streamId, LONG reserved) override;

    // IZRV5MediaConverterJobIntern
    STDMETHODIMP GetImpl(void** object) override;

private:
    // What distinguishes the three kinds of source.
    struct SourceKind {
        LONG title;
        LONG chapter;
        GUID fileType;
    };
    enum class StreamKind { Video, Audio };

    HRESULT SetSource(BSTR destination, BSTR source, const SourceKind& kind, double start, double stop);
    HRESULT AddStream(StreamKind kind, LONG streamId, BOOL direct);
    HRESULT GetDestination(BSTR* name);
    // One of the description's three stream lists, by its accessors.
    struct StreamList {
        ULONG (CRavloBEJobEntry::*count)();
        CRavloBEDestStream* (CRavloBEJobEntry::*at)(ULONG index);
    };
    static const StreamList kVideoStreams;
    static const StreamList kAudioStreams;
    static const StreamList kSubpictureStreams;
    HRESULT CountOf(const StreamList& list, LONG* count);
    HRESULT StreamIdOf(const StreamList& list, LONG index, LONG* streamId);

    CRavloBEJobEntry m_job;
    std::unique_ptr<CRavloBEProfile> m_profile;
    CPSCriticalSection m_lock;
};
