/*
 * Holds the single set of window events, created on first use.
 */
#include "events.h"

ofCoreEvents& ofEvents() {
    static ofCoreEvents events;
    return events;
}

uint64_t ofGetFrameNum() { return ofEvents().frameNum; }
