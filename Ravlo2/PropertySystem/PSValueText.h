#pragma once
// Text forms of scalar member values as they appear in attribute values.
// Format* produce exactly the stored form; Parse* accept it and read text
// written by hand leniently (a missing attribute is the empty string).

#include "Platform/Win32/WinTypes.h"

#include <string>
#include <vector>

std::string PSFormatLong(LONG value);
std::string PSFormatULong(ULONG value); // 2^31 and above as the negative reading
std::string PSFormatInt64(LONGLONG value);
std::string PSFormatBool(bool value);
std::string PSFormatDouble(double value);
std::string PSFormatGuid(const GUID& value);
std::string PSFormatWide(const std::u16string& value);
std::string PSFormatLongVector(const std::vector<LONG>& value);
std::string PSFormatInt64Vector(const std::vector<LONGLONG>& value);

// Leading blanks, an optional sign and the leading decimal digits; no digits
// read 0; values beyond the type's range saturate.
LONG PSParseLong(const std::string& text);
LONGLONG PSParseInt64(const std::string& text);
bool PSParseBool(const std::string& text);
double PSParseDouble(const std::string& text);
// Zero unless the text is a GUID in registry form.
GUID PSParseGuid(const std::string& text);
std::u16string PSParseWide(const std::string& text);
// Result 1 for an empty text (the vector stays empty), else 0.
LONG PSParseLongVector(const std::string& text, std::vector<LONG>* value);
LONG PSParseInt64Vector(const std::string& text, std::vector<LONGLONG>* value);
