#pragma once
// Descriptor of one member of an owner class, found through a pointer to
// member. Scalar members are attributes in their text form; members that
// are persistable objects are child elements named by the key.

#include "Ravlo2/PropertySystem/CPSBaseProperty.h"
#include "Ravlo2/PropertySystem/CPSByteBuffer.h"
#include "Ravlo2/PropertySystem/CPSDOM.h"
#include "Ravlo2/PropertySystem/CPSDOMReader.h"
#include "Ravlo2/PropertySystem/CPSDOMWriter.h"
#include "Ravlo2/PropertySystem/CPSVectorOfStrings.h"
#include "Ravlo2/PropertySystem/PSValueText.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"

#include <string>
#include <type_traits>
#include <vector>

template <class T>
inline constexpr bool kPSIsObjectMember = std::is_base_of_v<CPSDOM, T>;

// The scalar member types and their text forms.
inline std::string PSFormatMember(const std::string& v) { return v; }
inline std::string PSFormatMember(LONG v) { return PSFormatLong(v); }
inline std::string PSFormatMember(ULONG v) { return PSFormatULong(v); }
inline std::string PSFormatMember(LONGLONG v) { return PSFormatInt64(v); }
inline std::string PSFormatMember(bool v) { return PSFormatBool(v); }
inline std::string PSFormatMember(double v) { return PSFormatDouble(v); }
inline std::string PSFormatMember(const GUID& v) { return PSFormatGuid(v); }
inline std::string PSFormatMember(const std::u16string& v) { return PSFormatWide(v); }
inline std::string PSFormatMember(const std::vector<LONG>& v) { return PSFormatLongVector(v); }
inline std::string PSFormatMember(const std::vector<LONGLONG>& v) { return PSFormatInt64Vector(v); }
inline std::string PSFormatMember(const CPSVectorOfStrings& v) { return v.ToText(); }

inline LONG PSParseMember(const std::string& text, std::string* v) { *v = text; return 0; }
inline LONG PSParseMember(const std::string& text, LONG* v) { *v = PSParseLong(text); return 0; }
inline LONG PSParseMember(const std::string& text, ULONG* v) { *v = static_cast<ULONG>(PSParseLong(text)); return 0; }
inline LONG PSParseMember(const std::string& text, LONGLONG* v) { *v = PSParseInt64(text); return 0; }
inline LONG PSParseMember(const std::string& text, bool* v) { *v = PSParseBool(text); return 0; }
inline LONG PSParseMember(const std::string& text, double* v) { *v = PSParseDouble(text); return 0; }
inline LONG PSParseMember(const std::string& text, GUID* v) { *v = PSParseGuid(text); return 0; }
inline LONG PSParseMember(const std::string& text, std::u16string* v) { *v = PSParseWide(text); return 0; }
inline LONG PSParseMember(const std::string& text, std::vector<LONG>* v) { return PSParseLongVector(text, v); }
inline LONG PSParseMember(const std::string& text, std::vector<LONGLONG>* v) { return PSParseInt64Vector(text, v); }
inline LONG PSParseMember(const std::string& text, CPSVectorOfStrings* v) { return v->FromText(text); }

template <class Owner, class T>
class CPSPropertyImpl : public CPSBaseProperty {
public:
    explicit CPSPropertyImpl(T Owner::*member) : m_member(member) {}

    LONG Write(CPSDOM* owner, const std::string& key, CPSDOMWriter* writer) override
    {
        T& member = static_cast<Owner*>(owner)->*m_member;
        if constexpr (kPSIsObjectMember<T>) {
            return WriteObject(key, &member, writer);
        } else if constexpr (std::is_same_v<T, CPSByteBuffer>) {
            writer->SetAttribute(key, member.ToText());
            return 0;
        } else if constexpr (std::is_same_v<T, std::string>) {
            writer->SetAttribute(key, member);
            return 0;
        } else {
            writer->SetAttribute(key, PSFormatMember(member));
            return 0;
        }
    }

    LONG Read(CPSDOM* owner, const std::string& key, CPSDOMReader* reader) override
    {
        T& member = static_cast<Owner*>(owner)->*m_member;
        if constexpr (kPSIsObjectMember<T>) {
            return ReadObject(key, &member, reader);
        } else if constexpr (std::is_same_v<T, CPSByteBuffer>) {
            member.FromText(reader->GetAttribute(key));
            return 0;
        } else {
            return PSParseMember(reader->GetAttribute(key), &member);
        }
    }

private:
    T Owner::*m_member;
};
