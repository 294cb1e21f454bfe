#include "Ravlo2/Settings/CPropContentType.h"

void CPropContentType::DescribeProperties(CPSPropertyMapBuilder<CPropContentType>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("eCONTENT_GENERIC", &CPropContentType::eCONTENT_GENERIC);
    map.Add("eCONTENT_FILM", &CPropContentType::eCONTENT_FILM);
    map.Add("eCONTENT_CARTOON", &CPropContentType::eCONTENT_CARTOON);
}

CPropContentType::CPropContentType()
{
    SetEnumInfo("Content Type",
                "The Content Type indicates the content-specific optimizations that are used by the encoder. Content "
                "specific optimizations aim at improving the picture quality of the coded video for specific content "
                "types.",
                25944, 25945, false);
    FillList();
}

void CPropContentType::FillList()
{
    AddItem(&eCONTENT_GENERIC);
    AddItem(&eCONTENT_FILM);
    m_dwDefaultIndex = 0;
    dwUserChoice = 0;
}
