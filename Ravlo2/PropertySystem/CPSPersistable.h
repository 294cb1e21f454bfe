#pragma once
// Declaring a persistable class with a map shared by all its objects:
//
//   class CMySettings : public CPSPersistable<CMySettings> {
//   public:
//       static constexpr const char* kClassName = "CMySettings";
//       static void DescribeProperties(CPSPropertyMapBuilder<CMySettings>& map)
//       {
//           map.Add("sFileName", &CMySettings::sFileName);
//           map.Add("bFlag", &CMySettings::bFlag);   // a PROP_BOOL member
//       }
//       std::string sFileName;
//       PROP_BOOL bFlag;
//   };
//
// The first GetStaticPropertyMap builds the map and registers the class's
// creator (a default-constructed object), so documents can create it by
// name. Add a second template argument to derive from another base than
// CPSDOM (which must itself derive from CPSDOM).

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/CPSDOM.h"
#include "Ravlo2/PropertySystem/CPSPropertyImpl.h"
#include "Ravlo2/PropertySystem/CPSPropertyMap.h"

#include <atomic>
#include <memory>
#include <new>
#include <string>

template <class Owner>
class CPSPropertyMapBuilder {
public:
    explicit CPSPropertyMapBuilder(CPSPropertyMap& map) : m_map(map) {}

    // Member may be declared in a base of Owner.
    template <class T, class Declaring>
    void Add(const std::string& key, T Declaring::*member)
    {
        static_assert(std::is_base_of_v<Declaring, Owner>, "the member must belong to the owner class");
        m_map.Add(key, std::make_unique<CPSPropertyImpl<Owner, T>>(static_cast<T Owner::*>(member)));
    }

private:
    CPSPropertyMap& m_map;
};

template <class Derived, class Base = CPSDOM>
class CPSPersistable : public Base {
public:
    using Base::Base;

    std::string GetClassName() override { return Derived::kClassName; }
    CPSPropertyMap* GetReadPropertyMap() override { return &GetStaticPropertyMap(); }
    CPSPropertyMap* GetWritePropertyMap() override { return &GetStaticPropertyMap(); }

    static CPSPropertyMap& GetStaticPropertyMap()
    {
        // Built once, kept until process exit. The creator is registered
        // outside the one-time initialisation, so that building a map never
        // waits on the registry lock while another thread holds it.
        static CPSPropertyMap map = BuildMap();
        static std::atomic<bool> registered{false};
        if (!registered.load(std::memory_order_acquire)) {
            CPSClassRegistry::RegisterCreator(Derived::kClassName, &Create);
            registered.store(true, std::memory_order_release);
        }
        return map;
    }

    static CPSDOM* Create()
    {
        try {
            return new Derived();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

private:
    static CPSPropertyMap BuildMap()
    {
        CPSPropertyMap map;
        CPSPropertyMapBuilder<Derived> builder(map);
        Derived::DescribeProperties(builder);
        return map;
    }
};
