/*
 * Adds no behaviour of its own; construction result and teardown are CRavloBaseManager's.
 */
#include "Ravlo2/Engine/CRavloGraph.h"

CRavloGraph::CRavloGraph(HRESULT* phr) : CRavloBaseManager(phr) {}

CRavloGraph::~CRavloGraph() = default;
