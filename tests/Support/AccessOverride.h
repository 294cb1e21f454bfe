#pragma once
// Root writes into any folder; without CAP_DAC_OVERRIDE it obeys the modes.
// Capabilities belong to the thread, and the threads it starts (a worker,
// the streaming threads of a graph it runs) inherit them, so the override
// is dropped on the thread that starts the work, for as long as the object
// lives.

#include <linux/capability.h>

namespace TestSupport {

class WithoutAccessOverride {
public:
    WithoutAccessOverride();
    ~WithoutAccessOverride();
    WithoutAccessOverride(const WithoutAccessOverride&) = delete;
    WithoutAccessOverride& operator=(const WithoutAccessOverride&) = delete;

    // True when folder modes bind this thread: not root, or the override dropped.
    bool Dropped() const { return dropped_; }

private:
    __user_cap_header_struct header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool dropped_ = false;
    bool changed_ = false;
};

} // namespace TestSupport
