#pragma once
// A picture value: size, format name and the image bytes. It has no change
// part. Besides the information part's lock it has one that guards copying.

#include "Ravlo2/PropertySystem/CPSByteBuffer.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"

// The format names the system knows, in their order.
inline constexpr const char* kPSPictureTypes[] = {"BMP", "PNG", "JPEG", "ICON", "GIF", "ANI"};

class CVXBPSPicture : public CPSPersistable<CVXBPSPicture>, public CPSCommonPropertyInfoImpl {
public:
    static constexpr const char* kClassName = "CVXBPSPicture";

    LONG m_lWidth = 0;
    LONG m_lHeight = 0;
    std::string m_sType;
    CPSByteBuffer m_bbPicture;

    CVXBPSPicture() : CPSCommonPropertyInfoImpl(S_OK, S_OK) {}

    static void DescribeProperties(CPSPropertyMapBuilder<CVXBPSPicture>& map);

    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_PICTURE; }

    // Copies every persisted field and the bytes, under the copy lock and
    // then the buffer's.
    CVXBPSPicture& operator=(const CVXBPSPicture& other);

private:
    CPSCriticalSection m_copyLock;
};
