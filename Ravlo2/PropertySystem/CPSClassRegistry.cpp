/*
 * Keeps one map of creators behind one lock. Both live in a function-local static made on first
 * use, so classes can register during static initialization in any order.
 */
#include "Ravlo2/PropertySystem/CPSClassRegistry.h"

#include <map>
#include <memory>

namespace {

struct RegistryState {
    CPSCriticalSection lock;
    std::unique_ptr<std::map<std::string, PFN_PSCreateObject>> creators;
};

RegistryState& State()
{
    static RegistryState state;
    return state;
}

std::map<std::string, PFN_PSCreateObject>& Creators(RegistryState& state)
{
    if (!state.creators)
        state.creators = std::make_unique<std::map<std::string, PFN_PSCreateObject>>();
    return *state.creators;
}

} // namespace

void CPSClassRegistry::RegisterCreator(const std::string& className, PFN_PSCreateObject creator)
{
    RegistryState& state = State();
    CPSAutoLock guard(state.lock);
    // An existing entry is kept, even one with a null creator, which lookups treat as unknown.
    Creators(state).try_emplace(className, creator);
}

CPSDOM* CPSClassRegistry::CreateObjectByClassName(const std::string& className)
{
    RegistryState& state = State();
    CPSAutoLock guard(state.lock);
    auto& creators = Creators(state);
    auto it = creators.find(className);
    if (it == creators.end() || !it->second)
        return nullptr;
    // The creator runs with the lock held; as the lock is recursive, it may call the registry
    // itself.
    return it->second();
}

CPSCriticalSection& CPSClassRegistry::GetLock()
{
    return State().lock;
}
