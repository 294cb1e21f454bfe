/*
 * Tracks for each thread which apartment model it entered and how often, so that initialising and
 * uninitialising calls pair up. The record is thread-local and needs no lock.
 */
#include "Platform/Com/ComApi.h"

namespace {

// The thread's apartment: its model and how often it was entered.
struct ThreadApartment {
    bool entered = false;
    bool multithreaded = false;
    ULONG count = 0;
};

thread_local ThreadApartment t_apartment;

} // namespace

extern "C" {

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit)
{
    if (pvReserved)
        return E_INVALIDARG;
    // COINIT_MULTITHREADED is 0, so the apartment bit alone tells the model.
    const bool multithreaded = (dwCoInit & COINIT_APARTMENTTHREADED) == 0;
    ThreadApartment& apartment = t_apartment;
    if (apartment.entered) {
        if (apartment.multithreaded != multithreaded)
            return RPC_E_CHANGED_MODE;
        // A repeated call answers S_FALSE but still needs its own CoUninitialize.
        ++apartment.count;
        return S_FALSE;
    }
    apartment.entered = true;
    apartment.multithreaded = multithreaded;
    apartment.count = 1;
    return S_OK;
}

HRESULT CoInitialize(LPVOID pvReserved)
{
    return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize()
{
    ThreadApartment& apartment = t_apartment;
    if (!apartment.entered)
        return;
    // After two successful entries the first call here leaves a count of 1; the second clears the
    // record and then frees unused servers.
    if (--apartment.count == 0) {
        apartment = ThreadApartment{};
        CoFreeUnusedLibraries();
    }
}

} // extern "C"
