// Placeholder until the RtAudio stream lands: the program runs silent.
#include "sound.h"

#include <algorithm>

void ofSoundBuffer::allocate(std::size_t numFrames, std::size_t numChannels) {
    channels = numChannels;
    samples.assign(numFrames * numChannels, 0.0f);
}

void ofSoundBuffer::setToZero() { std::fill(samples.begin(), samples.end(), 0.0f); }

void ofSoundStreamSetup(int, int, ofBaseApp*, int, int, int) {}
void ofSoundStreamStop() {}
void ofSoundStreamClose() {}
