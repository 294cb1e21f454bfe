/*
 * Scans the records in order and reports the first whose kind and stream id both match, so later
 * duplicates have no effect. On a miss the flag keeps the caller's value.
 */
#include "Ravlo2/Engine/Sources/StreamSelectionRecord.h"

int FindStreamSelection(const std::vector<StreamSelectionRecord>& selection, LONG kind, LONG streamId, BYTE* flag)
{
    for (const StreamSelectionRecord& record : selection) {
        if (record.lKind == kind && record.lStreamID == streamId) {
            if (flag)
                *flag = record.bFlag;
            return 0;
        }
    }
    return 1;
}
