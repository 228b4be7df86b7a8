#pragma once

// The settings file: an XML document over pugixml, and the serialisers that
// write a parameter group into it and read the group back from it.

#include <string>

#include <pugixml.hpp>

#include "parameter.h"

class ofXml {
public:
    // Reads the file (a relative path lies in the data folder). False when it is
    // missing, unreadable or malformed; the document is then empty.
    bool load(const std::string& path);
    // Writes the whole document in the file's place, or leaves the file as it was:
    // false when the path is no regular file, or the file is not writable, or the
    // write fails (nothing is reported). A symbolic link is written through.
    bool save(const std::string& path) const;

    pugi::xml_document& document() { return doc; }
    const pugi::xml_document& document() const { return doc; }

private:
    pugi::xml_document doc;
};

// Stores each parameter's value under the group's element, keeping what else the
// document holds.
void ofSerialize(ofXml& xml, const ofParameterGroup& group);
// Assigns each parameter the value found under its name; absent ones keep theirs.
void ofDeserialize(const ofXml& xml, ofParameterGroup& group);
