#pragma once
// A sink that ends a stream and writes nothing: it takes every sample at
// once, counts as a renderer for EC_COMPLETE and reports how far the stream
// has come since the latest NewSegment.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxTRnd/RendererSeeking.h"
#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"

#include <mutex>
#include <vector>

class TestRenderer final : public FilterBase, public TestRendererTypes {
public:
    TestRenderer();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP AddAcceptedType(const AM_MEDIA_TYPE* pmt) override;

private:
    class Input;

    HRESULT CheckInputType(const MediaType& mt);

    Input* m_input;
    RendererSeeking m_seeking;
    std::mutex m_typesLock;
    std::vector<MediaType> m_accepted;
    ModuleObjectToken m_token;
};
