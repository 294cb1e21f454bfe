#pragma once
// Every DirectShow declaration in one include.

#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/ErrorText.h"
#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaDetInterfaces.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"
