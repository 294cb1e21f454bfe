/*
 * Changes two words of the decoder's parameter block by reading the whole block, editing it and
 * writing it back, so the remaining words return as they were read.
 */
#include "Ravlo2/Engine/Sources/Zrv5FileDecoderSetup.h"

#include <array>

#include "Filters/zrv5_dshow/Zrv5Configuration.h"
#include "Platform/Com/ComPtr.h"

HRESULT ConfigureZrv5FileDecoder(IBaseFilter* decoder)
{
    if (!decoder)
        return E_POINTER;
    ComPtr<IZrv5Configuration> config;
    HRESULT hr = ComPtr<IBaseFilter>(decoder).As(IID_IZrv5Configuration, &config);
    if (FAILED(hr))
        return hr;
    std::array<DWORD, 12> block = {};
    block[0] = ZRV5_CONFIGURATION_VERSION;
    hr = config->ExchangeParameters(ZRV5_CONFIGURATION_READ, block.data(), 0);
    if (FAILED(hr))
        return hr;
    // Cleared after the read, because the block that the decoder fills in could overwrite an
    // earlier change.
    block[1] = 0;
    block[7] = 0;
    return config->ExchangeParameters(ZRV5_CONFIGURATION_WRITE, block.data(), 0);
}
