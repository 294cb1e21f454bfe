/*
 * Pairs one successful CoInitializeEx with one CoUninitialize through m_entered, so the object
 * must be destroyed on the thread that created it.
 */
#include "Ravlo2/Engine/ComApartment.h"

#include "Platform/Com/ComApi.h"

namespace {

bool Enter(int model)
{
    // S_FALSE, the answer for a thread already in this model, counts as entered too and also needs
    // its CoUninitialize.
    return SUCCEEDED(CoInitializeEx(nullptr, static_cast<DWORD>(model)));
}

}  // namespace

ComApartment::ComApartment(int model)
{
    if (Enter(model)) {
        m_entered = true;
        m_model = model;
        return;
    }
    int other = -1;
    if (model == COINIT_APARTMENTTHREADED)
        other = COINIT_MULTITHREADED;
    else if (model == COINIT_MULTITHREADED)
        other = COINIT_APARTMENTTHREADED;
    if (other != -1 && Enter(other)) {
        m_entered = true;
        m_model = other;
    }
}

ComApartment::~ComApartment()
{
    if (m_entered)
        CoUninitialize();
}
