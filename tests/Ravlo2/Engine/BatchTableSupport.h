#pragma once
// What the batch table tests share: the file a job's writer made.

#include "BatchWorkerTestSupport.h"

#include <string>

namespace workertest {

// The file the writer made for a destination: the destination itself, or
// the file beside it with the same stem and the writer's own extension;
// empty when there is none.
std::string WrittenFile(const std::string& destination);

} // namespace workertest
