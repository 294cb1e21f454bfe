/*
 * Walks a container's map of connection points as IEnumConnectionPoints: the base does the
 * stepping and keeps the container alive, and calls ItemOf for each entry that Next delivers.
 */
#pragma once
// Enumerates the connection points of a container.

#include "MediaConverter/CMCCPContainer.h"
#include "MediaConverter/CMCConnectionPoint.h"
#include "MediaConverter/CMCMapEnumerator.h"

class CMCEnumCP final : public CMCMapEnumerator<CMCEnumCP, IEnumConnectionPoints, IID_IEnumConnectionPoints,
                                                CMCCPContainer::PointMap, IConnectionPoint*> {
public:
    CMCEnumCP(CMCCPContainer* container, const CMCCPContainer::PointMap& points, ULONG position)
        : CMCMapEnumerator(static_cast<IConnectionPointContainer*>(container), points, position)
    {
    }
    // Clone copies through this constructor; the base part starts with a fresh count of 0 and its
    // own reference on the container.
    CMCEnumCP(const CMCEnumCP&) = default;

    static IConnectionPoint* ItemOf(const CMCCPContainer::PointMap::value_type& entry)
    {
        IConnectionPoint* point = entry.second;
        point->AddRef();
        return point;
    }
};
