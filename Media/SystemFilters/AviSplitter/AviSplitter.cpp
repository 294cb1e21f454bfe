#include "Media/SystemFilters/AviSplitter/AviSplitter.h"

#include "Media/Demuxer.h"
#include "Media/Filters/SplitterDvInfo.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

void AviSplitter::OnSourceOpened(Media::ByteSource* bytes)
{
    m_interleavedDv = bytes && FindInterleavedDvHeader(*bytes, &m_dvHeader);
}

HRESULT AviSplitter::StreamMediaType(int stream, MediaType* type)
{
    if (!m_interleavedDv)
        return Media::SplitterFilter::StreamMediaType(stream, type);
    // libavformat made a picture stream of whole frames and sound streams out
    // of them: the frames go out as they are, the sound stays in them.
    const AVCodecParameters& parameters = *Source().Stream(stream).codecpar;
    if (parameters.codec_id != AV_CODEC_ID_DVVIDEO)
        return VFW_E_UNSUPPORTED_STREAM;
    DVINFO info = m_dvHeader.info;
    if (!m_dvHeader.hasInfo) {
        Media::DvStreamFacts facts;
        facts.system50 = parameters.height != 480;
        const int sound = Source().BestStream(AVMEDIA_TYPE_AUDIO);
        facts.sampleRate = sound >= 0 ? Source().Stream(sound).codecpar->sample_rate : 0;
        info = Media::MakeDvInfo(facts);
    }
    // The frames' own display mode, as libavformat read it, wins over the header's.
    Media::SetDvDisplayFromStream(info, parameters);
    return Media::DvInterleavedType(m_dvHeader.handler, info, type);
}
