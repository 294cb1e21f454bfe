/*
 * Maps a container value to a new writer object and turns the outcome into an HRESULT. NewWriter
 * makes the choice, and CreateWriterForContainer handles the caller's pointer and memory failures.
 */
#include "Ravlo2/Engine/Writers/WriterForContainer.h"

#include "Ravlo2/Engine/Writers/CRavloBEAudioWriter.h"
#include "Ravlo2/Engine/Writers/CRavloBEAviWriter.h"
#include "Ravlo2/Engine/Writers/CRavloBEFlvWriter.h"
#include "Ravlo2/Engine/Writers/CRavloBEMp4Writer.h"
#include "Ravlo2/Engine/Writers/CRavloBEMpegWriter.h"
#include "Ravlo2/Engine/Writers/CRavloBEWmfWriter.h"
#include "Ravlo2/Settings/CPropContainerFormat.h"

#include <new>

namespace {

// Several containers share one writer class, which tells them apart later by its settings. A new
// container value needs a case here, or it falls to the default.
std::unique_ptr<CRavloBEBaseWriter> NewWriter(LONG container, CRavloBaseManager* graph)
{
    switch (container) {
    case CONTAINERFORMAT_AVI:
        return std::make_unique<CRavloBEAviWriter>(graph);
    case CONTAINERFORMAT_MP4:
    case CONTAINERFORMAT_3GPP:
    case CONTAINERFORMAT_PSP:
        return std::make_unique<CRavloBEMp4Writer>(graph);
    case CONTAINERFORMAT_WMV:
    case CONTAINERFORMAT_NINTENDO:
    case CONTAINERFORMAT_ASF:
        return std::make_unique<CRavloBEWmfWriter>(graph);
    case CONTAINERFORMAT_FLV:
        return std::make_unique<CRavloBEFlvWriter>(graph);
    case CONTAINERFORMAT_MPEG1:
    case CONTAINERFORMAT_MPEG2:
    case CONTAINERFORMAT_VIDEO_VCD:
    case CONTAINERFORMAT_VIDEO_SVCD:
    case CONTAINERFORMAT_VIDEO_MVCD:
    case CONTAINERFORMAT_VIDEO_DVD:
    case CONTAINERFORMAT_VIDEO_MPEG2_TS:
    case CONTAINERFORMAT_VIDEO_MPEG_TS_HD:
        return std::make_unique<CRavloBEMpegWriter>(graph);
    case CONTAINERFORMAT_AUDIO_MP3:
    case CONTAINERFORMAT_AUDIO_MPA:
    case CONTAINERFORMAT_AUDIO_OGG:
    case CONTAINERFORMAT_AUDIO_WMA:
    case CONTAINERFORMAT_AUDIO_WAVE:
        return std::make_unique<CRavloBEAudioWriter>(graph);
    // The null pointer is what the caller turns into E_NOTIMPL.
    default:
        return nullptr;
    }
}

} // namespace

HRESULT CreateWriterForContainer(LONG container, CRavloBaseManager* graph, std::unique_ptr<CRavloBEBaseWriter>* writer)
{
    if (!writer)
        return E_POINTER;
    // When allocation fails the assignment is never reached, so *writer keeps what it held. An
    // unserved container does assign, and replaces the old writer with null.
    try {
        *writer = NewWriter(container, graph);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return *writer ? S_OK : E_NOTIMPL;
}
