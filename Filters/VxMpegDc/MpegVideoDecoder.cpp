#include "Filters/VxMpegDc/MpegVideoDecoder.h"

#include "Platform/DirectShow/Interfaces/MediaGuids.h"

// Takes the subpicture stream so that a DVD source can feed it here; the
// pictures go on unchanged.
class MpegVideoDecoder::SubpictureInput final : public InputPin {
public:
    explicit SubpictureInput(FilterBase* filter) : InputPin(filter, u"Subpicture") {}

    HRESULT CheckMediaType(const MediaType& mt) override
    {
        return mt.majortype == MEDIATYPE_Video && mt.subtype == MEDIASUBTYPE_DVD_SUBPICTURE ? S_OK
                                                                                            : VFW_E_TYPE_NOT_ACCEPTED;
    }

protected:
    HRESULT OnReceive(IMediaSample* sample) override
    {
        (void)sample;
        return S_OK;
    }
};

MpegVideoDecoder::MpegVideoDecoder()
    : DecoderFilter(CLSID_VxMpegVideoDecoder, {{AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO}})
{
    AddPin(std::make_unique<SubpictureInput>(this));
}
