#include "terminal/workspace/frame_events.h"

FrameEvents& FrameEvents::Instance()
{
    static FrameEvents events;
    return events;
}
