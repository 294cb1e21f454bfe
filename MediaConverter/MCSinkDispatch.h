#pragma once
// Calls one method of an outgoing dispatch interface by name on every sink
// advised to a container's point for it, in the order of their cookies.
// Sinks without IDispatch or without the name are skipped, and a sink's
// failing call affects that sink only.

#include "MediaConverter/CMCCPContainer.h"

#include "Platform/Com/Variant.h"

#include <vector>

// arguments are in declaration order; each sink gets copies of its own.
// Throws std::bad_alloc.
void MCCallSinksByName(CMCCPContainer& container, REFIID iid, const char16_t* name,
                       const std::vector<VARIANT>& arguments);
