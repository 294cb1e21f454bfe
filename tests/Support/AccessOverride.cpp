/*
 * Clears CAP_DAC_OVERRIDE from the calling thread's effective set and puts the saved sets back on
 * destruction.
 */
#include "tests/Support/AccessOverride.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace TestSupport {

WithoutAccessOverride::WithoutAccessOverride()
{
    if (geteuid() != 0) {
        dropped_ = true;
        return;
    }
    if (syscall(SYS_capget, &header_, saved_) != 0)
        return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
    changed_ = dropped_;
}

// Has to run on the constructing thread, because capset changes only its caller.
WithoutAccessOverride::~WithoutAccessOverride()
{
    if (changed_)
        syscall(SYS_capset, &header_, saved_);
}

} // namespace TestSupport
