#pragma once

// Everything the application uses of the platform.

#include "app.h"
#include "events.h"
#include "graphics.h"
#include "keys.h"
#include "log.h"
#include "parameter.h"
#include "sound.h"
#include "utils.h"
#include "ofxGui.h"
