#pragma once
// The pin model as its consumers (stream chains, writers) see it: the
// decoded output pins of a source, looked up by stream type and index.

#include "Platform/DirectShow/Interfaces/PinInterfaces.h"

// Stream types of the pin model.
constexpr LONG RAVLO_STREAM_NONE = -1; // also "all" for GetPinCount
constexpr LONG RAVLO_STREAM_VIDEO = 0;
constexpr LONG RAVLO_STREAM_AUDIO = 1;
constexpr LONG RAVLO_STREAM_TEXT = 2;
constexpr LONG RAVLO_STREAM_SUBPICTURE = 3;

struct IRavloCnManager {
    // The n-th pin of the type in registration order, or null. No reference
    // is added: the pointer is valid while the source lives.
    virtual IPin* GetPin(LONG streamType, LONG index) = 0;
    // The source's own copy of that pin's current type, or null; valid until
    // the pin list changes.
    virtual const AM_MEDIA_TYPE* GetPinMediaType(LONG streamType, LONG index) = 0;
    virtual bool GetPinFlag(LONG streamType, LONG index) = 0;
    virtual LONG GetPinCount(LONG streamType) = 0;
    virtual HRESULT LockedNoOp(LONG first, LONG second) = 0;

protected:
    ~IRavloCnManager() = default;
};
