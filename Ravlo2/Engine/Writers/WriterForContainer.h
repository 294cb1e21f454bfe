#pragma once
// The destination writer that serves a container value.

#include "Ravlo2/Engine/Writers/CRavloBEBaseWriter.h"

#include <memory>

// E_NOTIMPL for a container no writer serves (the MP4 audio value among
// them), E_OUTOFMEMORY when the writer cannot be made.
HRESULT CreateWriterForContainer(LONG container, CRavloBaseManager* graph, std::unique_ptr<CRavloBEBaseWriter>* writer);
