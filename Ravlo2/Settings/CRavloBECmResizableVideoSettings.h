#pragma once
// Per-codec video settings of the WMV, MJPEG, FLV and MPEG encoders: the
// bit rate and the resize group, whose switch bResize enables the
// keep-aspect flag and the new width and height.

#include "Ravlo2/Settings/CRavloBECmVideoCodecSettings.h"
#include "Ravlo2/Settings/SettingsChangedProperty.h"

#include "Ravlo2/PropertySystem/CPSTemplProp.h"
#include "Ravlo2/PropertySystem/PROP_BOOL.h"

template <class Derived>
class CRavloBECmResizableVideoSettings : public CRavloBECmVideoCodecSettings<Derived> {
public:
    HRESULT OnChange(CPSDOM* changed, LONG) override
    {
        const std::string* name = nullptr;
        const HRESULT hr = GetChangedPropertyName(changed, &name);
        if (hr != S_OK)
            return hr;
        if (*name != "Resize")
            return S_FALSE;
        const bool resize = bResize.GetValue();
        SetEnabled(bKeepAspectRatio, resize);
        SetEnabled(iResize_width, resize);
        SetEnabled(iResize_height, resize);
        return S_OK;
    }

    CPSTemplProp<int> iBitrate;
    PROP_BOOL bResize;
    PROP_BOOL bKeepAspectRatio;
    CPSTemplProp<int> iResize_width;
    CPSTemplProp<int> iResize_height;

protected:
    CRavloBECmResizableVideoSettings(const char* text, ULONG nameSID, ULONG descriptionSID, bool visible,
                                     const GUID& encoder)
        : CRavloBECmVideoCodecSettings<Derived>(text, nameSID, descriptionSID, visible, encoder)
    {
        iBitrate.Init(128, 128, 8, 8000, 1);
        iBitrate.SetInfo("Encoding bitrate", "Indicates the desired average encoding bitrate in kilobits-per-second.",
                         25954, 25955, true, true);
        bResize.value = false;
        bResize.defValue = false;
        bResize.lType = 4;
        bResize.SetInfo("Resize", "Save destination video in the new size.", 25778, 25779, true, true);
    }
    ~CRavloBECmResizableVideoSettings() = default;

    static void DescribeResizeKeys(CPSPropertyMapBuilder<Derived>& map)
    {
        map.Add("iBitrate", &CRavloBECmResizableVideoSettings::iBitrate);
        map.Add("bResize", &CRavloBECmResizableVideoSettings::bResize);
        map.Add("bKeepAspectRatio", &CRavloBECmResizableVideoSettings::bKeepAspectRatio);
        map.Add("iResize_width", &CRavloBECmResizableVideoSettings::iResize_width);
        map.Add("iResize_height", &CRavloBECmResizableVideoSettings::iResize_height);
    }

    // The list begins with the resize group; the derived class appends the rest.
    void AddResizeItems()
    {
        this->AddItem(&bResize);
        this->AddItem(&bKeepAspectRatio);
        this->AddItem(&iResize_width);
        this->AddItem(&iResize_height);
    }

    // Called once the derived constructor has filled the list: the group
    // starts disabled, as bResize starts false.
    void LinkResizeGroup()
    {
        this->Control(bResize, bKeepAspectRatio, iResize_width, iResize_height);
        SetEnabled(bKeepAspectRatio, false);
        SetEnabled(iResize_width, false);
        SetEnabled(iResize_height, false);
    }
};
