#pragma once
// Makes one chosen allocation through the global operator new fail with
// std::bad_alloc. Only for a test binary that links FailingAllocation.cpp,
// which replaces the global operator new.

class FailingAllocation {
public:
    // The allocation after `allowed` more succeed is the one that fails.
    explicit FailingAllocation(long allowed);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // The chosen allocation was reached (and failed).
    bool Fired() const;
};
