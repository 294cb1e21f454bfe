/*
 * Converts between BSTRs and 8-bit text by explicit length, so embedded NULs do not end the
 * string.
 */
#include "MediaConverter/MCBstrText.h"

#include "Platform/Com/Bstr.h"
#include "Ravlo2/PropertySystem/PSThreadCodePage.h"

#include <climits>

std::string MCNarrowText(BSTR text)
{
    return PSToNarrow(std::u16string_view(text, SysStringLen(text)));
}

HRESULT MCNewBstr(const std::string& text, BSTR* out)
{
    *out = nullptr;
    const std::u16string wide = PSToWide(text);
    // SysAllocStringLen takes a UINT count; the cast below must not shorten the text.
    if (wide.size() > UINT_MAX / sizeof(OLECHAR))
        return E_OUTOFMEMORY;
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}
