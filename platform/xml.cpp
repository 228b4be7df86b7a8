#include "xml.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "utils.h"

namespace {
// Elements only: a processing instruction placed in the document by code also
// carries a name.
pugi::xml_node firstChildElement(const pugi::xml_node& parent, const std::string& name) {
    for (pugi::xml_node child : parent.children(name.c_str())) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

pugi::xml_node findOrAppendElement(pugi::xml_node parent, const std::string& name) {
    const pugi::xml_node found = firstChildElement(parent, name);
    return found ? found : parent.append_child(name.c_str());
}

bool isText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// strtod in the C locale: leading blanks skipped, the longest number prefix
// taken, 0 when there is none; out-of-range values become infinities.
float parseValue(const char* text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return static_cast<float>(strtod_l(text, nullptr, cLocale));
}

// Text nodes right after a text node (split apart in the file by a comment or a
// processing instruction, which the reader drops) are written run together with
// it, and the next load would read them as part of its number: they go.
void removeTextRunningOn(pugi::xml_node text) {
    while (text.next_sibling().type() == pugi::node_pcdata) text.parent().remove_child(text.next_sibling());
}

// A text child for an empty element; the first child's content when that child
// is text or CDATA; any other first child leaves the element as it is.
void storeText(pugi::xml_node element, const std::string& text) {
    pugi::xml_node first = element.first_child();
    if (!first) {
        element.append_child(pugi::node_pcdata).set_value(text.c_str());
    } else if (isText(first)) {
        first.set_value(text.c_str());
        if (first.type() == pugi::node_pcdata) removeTextRunningOn(first);
    }
}
}  // namespace

bool ofXml::load(const std::string& path) {
    const std::string file = ofToDataPath(path);
    // Regular files only: pugixml sizes its buffer from the end offset, and a
    // folder gives one near 2^63, which it would try to allocate.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        doc.reset();
        return false;
    }
    // The default options drop comments, processing instructions, the doctype,
    // the declaration and blank text, expand references and keep CDATA.
    const bool parsed = doc.load_file(file.c_str(), pugi::parse_default, pugi::encoding_auto);
    // A parse error leaves the part read so far: start afresh instead.
    if (!parsed) doc.reset();
    return parsed;
}

bool ofXml::save(const std::string& path) const {
    // Opens with truncation; false when the file cannot be opened or written out
    // to the end (a full disk included).
    return doc.save_file(ofToDataPath(path).c_str(), "\t", pugi::format_indent, pugi::encoding_utf8);
}

void ofSerialize(ofXml& xml, const ofParameterGroup& group) {
    const pugi::xml_node root = findOrAppendElement(xml.document(), group.getEscapedName());
    for (const ofParameter<float>& parameter : group) {
        storeText(findOrAppendElement(root, parameter.getEscapedName()), ofToString(parameter.get()));
    }
}

void ofDeserialize(const ofXml& xml, ofParameterGroup& group) {
    const pugi::xml_node root = firstChildElement(xml.document(), group.getEscapedName());
    if (!root) return;
    for (ofParameter<float>& parameter : group) {
        const pugi::xml_node element = firstChildElement(root, parameter.getEscapedName());
        // text() is the first text or CDATA child; without one it reads "", so 0.
        if (element) parameter.set(parseValue(element.text().get()));
    }
}
