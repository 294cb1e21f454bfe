#include "Ravlo2/Settings/CPropZRV5EncoderFOURCCs.h"

void CPropZRV5EncoderFOURCCs::DescribeProperties(CPSPropertyMapBuilder<CPropZRV5EncoderFOURCCs>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("eFOURCC_ZRV5", &CPropZRV5EncoderFOURCCs::eFOURCC_ZRV5);
    map.Add("eFOURCC_DX50", &CPropZRV5EncoderFOURCCs::eFOURCC_DX50);
    map.Add("eFOURCC_XVID", &CPropZRV5EncoderFOURCCs::eFOURCC_XVID);
    map.Add("eFOURCC_MP4V", &CPropZRV5EncoderFOURCCs::eFOURCC_MP4V);
    map.Add("eFOURCC_MP4S", &CPropZRV5EncoderFOURCCs::eFOURCC_MP4S);
}

CPropZRV5EncoderFOURCCs::CPropZRV5EncoderFOURCCs()
{
    SetEnumInfo("ZRV5 encoders FOURCCs", "", 26066, 26067, false);
    FillList();
}

void CPropZRV5EncoderFOURCCs::FillList()
{
    AddItem(&eFOURCC_ZRV5);
    AddItem(&eFOURCC_DX50);
    AddItem(&eFOURCC_XVID);
    AddItem(&eFOURCC_MP4V);
    AddItem(&eFOURCC_MP4S);
    m_dwDefaultIndex = 1;
    dwUserChoice = 1;
}
