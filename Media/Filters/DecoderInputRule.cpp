/*
 * Accepts an input when its codec passes the list or anyCodec, and the optional type test agrees.
 */
#include "Media/Filters/DecoderInputRule.h"

#include <algorithm>

namespace Media {

bool DecoderInputRule::Accepts(const AM_MEDIA_TYPE& type, AVCodecID codec) const
{
    if (!anyCodec && std::find(codecs.begin(), codecs.end(), codec) == codecs.end())
        return false;
    return !acceptsType || acceptsType(type, codec);
}

} // namespace Media
