#include "Ravlo2/Settings/CPropContainerFormat.h"

void CPropContainerFormat::DescribeProperties(CPSPropertyMapBuilder<CPropContainerFormat>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("eCONTAINERFORMAT_AVI", &CPropContainerFormat::eCONTAINERFORMAT_AVI);
    map.Add("eCONTAINERFORMAT_ASF", &CPropContainerFormat::eCONTAINERFORMAT_ASF);
    map.Add("eCONTAINERFORMAT_WMV", &CPropContainerFormat::eCONTAINERFORMAT_WMV);
    map.Add("eCONTAINERFORMAT_MPEG1", &CPropContainerFormat::eCONTAINERFORMAT_MPEG1);
    map.Add("eCONTAINERFORMAT_MPEG2", &CPropContainerFormat::eCONTAINERFORMAT_MPEG2);
    map.Add("eCONTAINERFORMAT_MP4", &CPropContainerFormat::eCONTAINERFORMAT_MP4);
    map.Add("eCONTAINERFORMAT_3GPP", &CPropContainerFormat::eCONTAINERFORMAT_3GPP);
    map.Add("eCONTAINERFORMAT_PSP", &CPropContainerFormat::eCONTAINERFORMAT_PSP);
    map.Add("eCONTAINERFORMAT_NINTENDO", &CPropContainerFormat::eCONTAINERFORMAT_NINTENDO);
    map.Add("eCONTAINERFORMAT_FLV", &CPropContainerFormat::eCONTAINERFORMAT_FLV);
    map.Add("eCONTAINERFORMAT_AUDIO_MP3", &CPropContainerFormat::eCONTAINERFORMAT_AUDIO_MP3);
    map.Add("eCONTAINERFORMAT_AUDIO_MPA", &CPropContainerFormat::eCONTAINERFORMAT_AUDIO_MPA);
    map.Add("eCONTAINERFORMAT_AUDIO_OGG", &CPropContainerFormat::eCONTAINERFORMAT_AUDIO_OGG);
    map.Add("eCONTAINERFORMAT_AUDIO_WMA", &CPropContainerFormat::eCONTAINERFORMAT_AUDIO_WMA);
    map.Add("eCONTAINERFORMAT_AUDIO_WAVE", &CPropContainerFormat::eCONTAINERFORMAT_AUDIO_WAVE);
    map.Add("eCONTAINERFORMAT_AUDIO_MP4", &CPropContainerFormat::eCONTAINERFORMAT_AUDIO_MP4);
    map.Add("eCONTAINERFORMAT_VIDEO_VCD", &CPropContainerFormat::eCONTAINERFORMAT_VIDEO_VCD);
    map.Add("eCONTAINERFORMAT_VIDEO_SVCD", &CPropContainerFormat::eCONTAINERFORMAT_VIDEO_SVCD);
    map.Add("eCONTAINERFORMAT_VIDEO_MVCD", &CPropContainerFormat::eCONTAINERFORMAT_VIDEO_MVCD);
    map.Add("eCONTAINERFORMAT_VIDEO_DVD", &CPropContainerFormat::eCONTAINERFORMAT_VIDEO_DVD);
    map.Add("eCONTAINERFORMAT_VIDEO_MPEG2_TS", &CPropContainerFormat::eCONTAINERFORMAT_VIDEO_MPEG2_TS);
    map.Add("eCONTAINERFORMAT_VIDEO_MPEG_TS_HD", &CPropContainerFormat::eCONTAINERFORMAT_VIDEO_MPEG_TS_HD);
}

CPropContainerFormat::CPropContainerFormat()
{
    SetEnumInfo("Container Format", "Sets the used container format.", 25804, 25805, false);
    FillList();
}

void CPropContainerFormat::FillList()
{
    // ASF and FLV come after the handheld formats: indexes are not in value order.
    AddItem(&eCONTAINERFORMAT_AVI);
    AddItem(&eCONTAINERFORMAT_WMV);
    AddItem(&eCONTAINERFORMAT_MPEG1);
    AddItem(&eCONTAINERFORMAT_MPEG2);
    AddItem(&eCONTAINERFORMAT_MP4);
    AddItem(&eCONTAINERFORMAT_3GPP);
    AddItem(&eCONTAINERFORMAT_PSP);
    AddItem(&eCONTAINERFORMAT_NINTENDO);
    AddItem(&eCONTAINERFORMAT_ASF);
    AddItem(&eCONTAINERFORMAT_FLV);
    AddItem(&eCONTAINERFORMAT_AUDIO_MP3);
    AddItem(&eCONTAINERFORMAT_AUDIO_MPA);
    AddItem(&eCONTAINERFORMAT_AUDIO_OGG);
    AddItem(&eCONTAINERFORMAT_AUDIO_WMA);
    AddItem(&eCONTAINERFORMAT_AUDIO_WAVE);
    AddItem(&eCONTAINERFORMAT_AUDIO_MP4);
    AddItem(&eCONTAINERFORMAT_VIDEO_VCD);
    AddItem(&eCONTAINERFORMAT_VIDEO_SVCD);
    AddItem(&eCONTAINERFORMAT_VIDEO_MVCD);
    AddItem(&eCONTAINERFORMAT_VIDEO_DVD);
    AddItem(&eCONTAINERFORMAT_VIDEO_MPEG2_TS);
    AddItem(&eCONTAINERFORMAT_VIDEO_MPEG_TS_HD);
    m_dwDefaultIndex = 0;
    dwUserChoice = 0;
}
