#include "Media/SystemFilters/WaveParser/WaveParser.h"

#include "Platform/DirectShow/Interfaces/MediaGuids.h"
