#pragma once
// The converter's events: a connection-point container with one point, for
// IZRV5MediaConverterEvents, made with the converter's outer unknown. The
// events are called by name through each sink's IDispatch, in the order of
// the sinks' cookies, on the thread that fires them.

#include "MediaConverter/CMCCPContainer.h"
#include "Ravlo2/Engine/BatchReportRecords.h"

#include "Platform/Com/Variant.h"

#include <vector>

class CZRV5MediaConverterEvents final : public CMCCPContainer {
public:
    // *hr receives the result of adding the connection point.
    CZRV5MediaConverterEvents(IUnknown* outer, HRESULT* hr);

    void FireStart();
    // result: 0 all jobs done, 1 stopped, else the failure that ended the batch.
    void FireStop(LONG result);
    void FireProgress(const BEProgressInfo& progress);
    void FireError(const BEErrorInfo& error);

private:
    // arguments are in declaration order; each sink gets its own copies.
    void Fire(const char16_t* name, const std::vector<VARIANT>& arguments);
};
