/*
 * Names FLV as the container and leaves the muxing to MuxFilter.
 */
#include "FlvMuxerFilter.h"

FlvMuxerFilter::FlvMuxerFilter() : MuxFilter(CLSID_VxFlvMuxer, true) {}

HRESULT FlvMuxerFilter::PlanFile(Media::MuxPlan* plan)
{
    plan->format = "flv";
    return S_OK;
}
