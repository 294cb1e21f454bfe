#pragma once
// Owning smart pointer for COM interfaces: AddRef on copy, Release on reset
// and destruction, and an address-of that releases first so it can be
// handed straight to an out parameter.

#include "Platform/Com/Unknown.h"

#include <cstddef>
#include <utility>

template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}
    // Shares the caller's reference: the pointer is AddRef'd.
    ComPtr(T* p) noexcept : m_p(p) { AddRefHeld(); }
    ComPtr(const ComPtr& other) noexcept : m_p(other.m_p) { AddRefHeld(); }
    ComPtr(ComPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& other) noexcept
    {
        ComPtr(other).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        ComPtr(std::move(other)).Swap(*this);
        return *this;
    }
    ComPtr& operator=(T* p) noexcept
    {
        ComPtr(p).Swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) noexcept
    {
        Reset();
        return *this;
    }

    // Takes over a reference the caller owns (no AddRef).
    void Attach(T* p) noexcept
    {
        Reset();
        m_p = p;
    }
    // Hands the reference to the caller (no Release).
    T* Detach() noexcept
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    void Reset() noexcept
    {
        T* p = m_p;
        m_p = nullptr;
        if (p)
            p->Release();
    }
    void Swap(ComPtr& other) noexcept { std::swap(m_p, other.m_p); }

    T* Get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    T& operator*() const noexcept { return *m_p; }
    operator T*() const noexcept { return m_p; }

    // For out parameters: drops the held reference, then exposes the slot.
    T** ReleaseAndGetAddressOf() noexcept
    {
        Reset();
        return &m_p;
    }
    T** operator&() noexcept { return ReleaseAndGetAddressOf(); }
    // The same slot typed for QueryInterface-style void** parameters.
    void** ReleaseAndGetVoidAddressOf() noexcept { return reinterpret_cast<void**>(ReleaseAndGetAddressOf()); }

    // Gives the caller its own reference (E_POINTER for a null slot).
    HRESULT CopyTo(T** pp) const noexcept
    {
        if (!pp)
            return E_POINTER;
        *pp = m_p;
        if (m_p)
            m_p->AddRef();
        return S_OK;
    }

    // QueryInterface into another smart pointer; E_POINTER when nothing is held.
    template <class U>
    HRESULT As(REFIID riid, ComPtr<U>* out) const noexcept
    {
        if (!out)
            return E_POINTER;
        out->Reset();
        if (!m_p)
            return E_POINTER;
        return m_p->QueryInterface(riid, out->ReleaseAndGetVoidAddressOf());
    }

    // The same into a raw out pointer, which receives its own reference.
    template <class U>
    HRESULT As(REFIID riid, U** out) const noexcept
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!m_p)
            return E_POINTER;
        return m_p->QueryInterface(riid, reinterpret_cast<void**>(out));
    }

private:
    void AddRefHeld() noexcept
    {
        if (m_p)
            m_p->AddRef();
    }

    T* m_p = nullptr;
};
