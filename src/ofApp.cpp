#include "ofApp.h"

#include <iostream>

void ofApp::setup() {
    sampleRate = 44100;
    bufferSize = 512;
    ofSoundStreamSetup(2, 2, this, sampleRate, bufferSize, 4);
}

void ofApp::update() {}

void ofApp::draw() {}

// Once this returns no block reaches the object again.
void ofApp::exit() {
    ofSoundStreamStop();
    ofSoundStreamClose();
}

void ofApp::keyPressed(int key) { std::cout << key << std::endl; }

void ofApp::audioOut(float* /*buffer*/, int /*nFrames*/, int /*nChannels*/) {}

void ofApp::drawWaveform() {}
