/*
 * Turns property objects into XML text and back by walking their property maps. WriteObject and
 * ReadObject are the two halves of the walk: they open the object's element, hand the object to
 * each map entry in map order and close the element. SaveToXmlString names the root after the
 * object's class, and ParseObject uses that name to pick the class to create. CloneObject chains
 * saving and creating.
 */
#include "Ravlo2/PropertySystem/PSXmlText.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/CPSCOMException.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfo.h"
#include "Ravlo2/PropertySystem/CPSDOMXML.h"
#include "Ravlo2/PropertySystem/CPSPropertyMap.h"

#include <memory>
#include <new>

namespace {

// Single values, entries and pictures are leaves whose setters run under
// their own lock; walking them under it keeps a save from seeing a value
// half-written by another thread.
CPSCriticalSection* LeafLock(CPSDOM* object)
{
    const LONG kind = object->GetPropertyKind();
    // Other kinds get null and are walked without a lock here.
    if (kind != PSKIND_VALUE && kind != PSKIND_ENUM_ENTRY && kind != PSKIND_PICTURE)
        return nullptr;
    CPSCommonPropertyInfo* info = object->AsPropertyInfo();
    return info ? &info->GetLock() : nullptr;
}

// Holds the section for a scope, or does nothing when given null. Copying is deleted because a
// copy would leave the section a second time.
class OptionalLock {
public:
    explicit OptionalLock(CPSCriticalSection* cs) : m_cs(cs)
    {
        if (m_cs)
            m_cs->Enter();
    }
    ~OptionalLock()
    {
        if (m_cs)
            m_cs->Leave();
    }
    OptionalLock(const OptionalLock&) = delete;
    OptionalLock& operator=(const OptionalLock&) = delete;

private:
    CPSCriticalSection* m_cs;
};

// Steps shared by loading and creating: parse, find the root's class,
// create it and read it. Throws CPSCOMException on DOM failures; null for
// text the DOM refuses or a root without a registered class.
std::unique_ptr<CPSDOM> ParseObject(const std::string& text)
{
    CPSDOMXML document;
    if (!document.Parse(text))
        return nullptr;
    const std::string rootName = document.GetRootName();
    if (rootName.empty())
        return nullptr;
    // Owned from here on, so the object is freed if reading it throws.
    std::unique_ptr<CPSDOM> object(CPSClassRegistry::CreateObjectByClassName(rootName));
    if (!object)
        return nullptr;
    ReadObject(object->GetClassName(), object.get(), &document);
    return object;
}

} // namespace

LONG WriteObject(const std::string& key, CPSDOM* object, CPSDOMWriter* writer)
{
    OptionalLock guard(LeafLock(object));
    writer->BeginElement(key);
    if (CPSPropertyMap* map = object->GetWritePropertyMap()) {
        for (const auto& [name, property] : *map)
            property->Write(object, name, writer);
    }
    writer->EndElement();
    return 0;
}

LONG ReadObject(const std::string& key, CPSDOM* object, CPSDOMReader* reader)
{
    // An absent element is not an error: the object keeps the values it had and the result is
    // still 0.
    if (reader->EnterElement(key) != 0)
        return 0;
    {
        OptionalLock guard(LeafLock(object));
        if (CPSPropertyMap* map = object->GetReadPropertyMap()) {
            for (const auto& [name, property] : *map)
                property->Read(object, name, reader);
        }
    }
    reader->LeaveElement();
    return 0;
}

std::string SaveToXmlString(CPSDOM* object)
{
    if (!object)
        return {};
    try {
        CPSDOMXML document;
        document.StartDocument();
        WriteObject(object->GetClassName(), object, &document);
        return document.GetText();
    } catch (const CPSCOMException&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

HRESULT LoadFromXmlString(CPSDOM** object, const std::string& text, const char* expectedClass)
{
    if (!object)
        return E_POINTER;
    std::unique_ptr<CPSDOM> loaded;
    try {
        loaded = ParseObject(text);
    } catch (const CPSCOMException&) {
        return E_FAIL;
    } catch (const std::bad_alloc&) {
        return E_FAIL;
    }
    if (!loaded)
        return E_FAIL;
    // A wrong class sets the output to null, while the E_FAIL paths above leave it untouched. The
    // rejected object is freed on return.
    if (expectedClass && loaded->GetClassName() != expectedClass) {
        *object = nullptr;
        return E_INVALIDARG;
    }
    *object = loaded.release();
    return S_OK;
}

CPSDOM* CreateFromXmlString(const std::string& text)
{
    try {
        // The caller takes ownership of the object.
        return ParseObject(text).release();
    } catch (const CPSCOMException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

HRESULT CloneObject(CPSDOM** copy, CPSDOM* source)
{
    if (!copy || !source)
        return E_POINTER;
    *copy = nullptr;
    // The copy is made from text alone, so state outside the write map does not reach it. A source
    // whose class is not registered can be saved but not created again, which gives E_INVALIDARG.
    const std::string text = SaveToXmlString(source);
    if (text.empty())
        return E_INVALIDARG;
    CPSDOM* created = CreateFromXmlString(text);
    if (!created)
        return E_INVALIDARG;
    *copy = created;
    return S_OK;
}
