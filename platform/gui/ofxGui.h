#pragma once

// The slider panel: ofxPanel, ofxGuiGroup, ofxSlider<float> and their base.

#include "ofxBaseGui.h"
#include "ofxGuiGroup.h"
#include "ofxPanel.h"
#include "ofxSlider.h"
