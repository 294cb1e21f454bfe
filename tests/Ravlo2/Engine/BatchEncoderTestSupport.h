#pragma once
// Jobs and an engine for the batch encoder tests.

#include "Ravlo2/Engine/CRavloBatchEncoder.h"

#include <memory>
#include <string>

namespace batchtest {

// A COM apartment for the test's thread.
class ComScope {
public:
    ComScope();
    ~ComScope();
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
};

// An engine whose queued jobs the tests can read.
class InspectableEncoder : public CRavloBatchEncoder {
public:
    explicit InspectableEncoder(HRESULT* phr) : CRavloBatchEncoder(phr) {}
    using CRavloBatchEncoder::GetJobSlot;
};

struct JobRequest {
    std::string source;
    std::string destination = "/tmp/out.avi";
    // -1 for both leaves the range open.
    LONGLONG rtStart = -1;
    LONGLONG rtStop = -1;
    bool segment = true;
    LONG title = -1;
    LONG chapter = -1;
    bool formatSettings = true;
    LONG container = 0;
    bool twoPass = false;
};

// A job of one source with AVI file-format settings, as the converter builds it.
std::unique_ptr<CRavloBEJobEntry> MakeJob(const JobRequest& request);

}  // namespace batchtest
