#pragma once
// One entry of the stream selection that the batch worker hands to a source's Open.

#include <vector>

#include "Platform/Win32/WinTypes.h"

struct StreamSelectionRecord {
    LONG lKind;     // 0 video, 1 audio, 3 subpicture
    LONG lStreamID; // the destination stream's lStreamID
    BYTE bFlag;     // subpicture: 0 mixes it into the picture, else a stream of its own
};

// 0 when the selection holds the kind and stream id (flag, when given,
// receives its flag byte), 1 when it does not.
int FindStreamSelection(const std::vector<StreamSelectionRecord>& selection, LONG kind, LONG streamId, BYTE* flag);
