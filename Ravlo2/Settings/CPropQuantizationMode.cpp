#include "Ravlo2/Settings/CPropQuantizationMode.h"

void CPropQuantizationMode::DescribeProperties(CPSPropertyMapBuilder<CPropQuantizationMode>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("QUANT_H263", &CPropQuantizationMode::QUANT_H263);
    map.Add("QUANT_MPEG", &CPropQuantizationMode::QUANT_MPEG);
}

CPropQuantizationMode::CPropQuantizationMode()
{
    SetEnumInfo("Quantization mode",
                "The quant_type field indicates the quantization mode, and shall be set to one of the following "
                "constants. If the interoperability profile does not support MPEG quantization, the encoder will "
                "default to H.263 quantization.",
                26052, 26053, true);
    FillList();
}

void CPropQuantizationMode::FillList()
{
    AddItem(&QUANT_H263);
    AddItem(&QUANT_MPEG);
    m_dwDefaultIndex = 0;
    dwUserChoice = 0;
}
