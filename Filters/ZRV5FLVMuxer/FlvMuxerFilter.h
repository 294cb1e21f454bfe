#pragma once
// "FLV File format muxer": Flash Video files, no settings of its own.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/MuxFilter.h"
#include "Media/Filters/MuxInterfaces.h"

class FlvMuxerFilter final : public Media::MuxFilter {
public:
    FlvMuxerFilter();

protected:
    HRESULT PlanFile(Media::MuxPlan* plan) override;

private:
    ModuleObjectToken m_token;
};
