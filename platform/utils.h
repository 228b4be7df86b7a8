#pragma once

// Small helpers of the application, the panel and the settings file: number
// mapping, a float's text, random numbers and the data folder. Main thread only,
// but for ofMap and ofToString, which touch no shared state.

#include <string>

// (outMax - outMin) * ((value - inMin) / (inMax - inMin)) + outMin in single
// precision; limited to the output range only when clamp is true. An empty input
// range gives outMin.
float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax, bool clamp = false);

// The default ostream form of a float: at most 6 significant digits, exponent
// form below 1e-4 and from 1e6 on, with "." and no digit grouping whatever the
// global locale says.
std::string ofToString(float value);

// A uniform float from rand(), from min(a, b) up to but not including max(a, b)
// for non-negative ranges (the final factor of the formula scales towards 0).
float ofRandom(float a, float b);
// Seeds rand() from the clock and the process id; the runner calls it once at start.
void ofSeedRandom();

// A relative path becomes one inside the data folder (the folder "data" beside the
// executable, canonical when it exists, found once per run); an absolute path is
// returned unchanged.
std::string ofToDataPath(const std::string& path);
// Points the data folder elsewhere (tests).
void ofSetDataPathRoot(const std::string& folder);
