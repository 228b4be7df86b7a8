// Placeholder until the settings file lands: nothing is read or written.
#include "xml.h"

bool ofXml::load(const std::string&) { return false; }
bool ofXml::save(const std::string&) const { return false; }
void ofSerialize(ofXml&, const ofParameterGroup&) {}
void ofDeserialize(const ofXml&, ofParameterGroup&) {}
