/*
 * Supplies the map enumerator with what is particular to sinks: how a map entry becomes a
 * CONNECTDATA.
 */
#pragma once
// Enumerates the sinks advised to a connection point, with their cookies.

#include "MediaConverter/CMCConnectionPoint.h"
#include "MediaConverter/CMCMapEnumerator.h"

class CMCCPEnumConnections final : public CMCMapEnumerator<CMCCPEnumConnections, IEnumConnections, IID_IEnumConnections,
                                                           CMCConnectionPoint::SinkMap, CONNECTDATA> {
public:
    CMCCPEnumConnections(CMCConnectionPoint* point, const CMCConnectionPoint::SinkMap& sinks, ULONG position)
        : CMCMapEnumerator(static_cast<IConnectionPoint*>(point), sinks, position)
    {
    }
    CMCCPEnumConnections(const CMCCPEnumConnections&) = default;

    static CONNECTDATA ItemOf(const CMCConnectionPoint::SinkMap::value_type& entry)
    {
        // The receiver of a CONNECTDATA must release its sink, so each item handed out carries its
        // own reference. The map is keyed by cookie, while CONNECTDATA has the sink first.
        entry.second->AddRef();
        return CONNECTDATA{entry.second, entry.first};
    }
};
