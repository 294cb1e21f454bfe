#pragma once
// A connection-point container: one connection point per outgoing interface,
// added by the owning object. An object with events embeds one, made with
// the object's outer unknown, so that its interface acts on the object.

#include "MediaConverter/CMCUnknown.h"
#include "Platform/Com/ConnectionPoint.h"

#include <cstring>
#include <map>

class CMCConnectionPoint;

class CMCCPContainer : public CMCUnknown, public CMCInterfacePart<CMCCPContainer, IConnectionPointContainer> {
public:
    struct IidLess {
        bool operator()(const IID& a, const IID& b) const { return std::memcmp(&a, &b, sizeof(IID)) < 0; }
    };
    // One reference held per point.
    using PointMap = std::map<IID, CMCConnectionPoint*, IidLess>;

    explicit CMCCPContainer(IUnknown* outer);
    ~CMCCPContainer() override;

    HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Adds the point for an outgoing interface: E_INVALIDARG when the
    // container has one for it already.
    HRESULT AddConnectionPoint(REFIID iid);

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

private:
    PointMap m_points;
};
