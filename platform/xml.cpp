#include "xml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "utils.h"

namespace fs = std::filesystem;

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
    if (!fs::is_regular_file(file, error)) {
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

namespace {
// The file that a save writes: the path with its symbolic links followed to the
// end, so that a link stays a link. A link to a name not taken yet gives that name.
fs::path followLinks(fs::path path) {
    constexpr int maxLinks = 40;  // as the kernel's own limit; a loop fails later, at stat
    std::error_code error;
    for (int i = 0; i < maxLinks && fs::is_symlink(path, error); ++i) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Hands everything pugixml writes to a file descriptor; remembers a short or
// failed write (a full disk).
class DescriptorWriter : public pugi::xml_writer {
public:
    explicit DescriptorWriter(int fd) : fd(fd) {}

    void write(const void* data, size_t size) override {
        const char* bytes = static_cast<const char*>(data);
        while (complete && size > 0) {
            const ssize_t written = ::write(fd, bytes, size);
            if (written < 0 && errno == EINTR) continue;
            complete = written > 0;
            if (complete) {
                bytes += written;
                size -= size_t(written);
            }
        }
    }

    bool complete = true;

private:
    int fd;
};

// The whole document, flushed to the disk. The file is closed in any case.
bool writeAndClose(const pugi::xml_document& doc, int fd) {
    DescriptorWriter writer(fd);
    doc.save(writer, "\t", pugi::format_indent, pugi::encoding_utf8);
    const bool flushed = writer.complete && ::fsync(fd) == 0;
    return ::close(fd) == 0 && flushed;
}

// Nothing to keep: the file is made in place, with the mode that fopen would give
// it, and removed again if it cannot be written whole.
bool create(const pugi::xml_document& doc, const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (writeAndClose(doc, fd)) return true;
    ::unlink(file.c_str());
    return false;
}

// The new document goes into a temporary file beside the old one, which takes the
// old file's owner and mode and then its name. Until that rename the old file is
// untouched, so a failure (a full disk) leaves it byte for byte, and the
// temporary is removed.
bool replace(const pugi::xml_document& doc, const fs::path& file, const struct stat& old) {
    std::string temporary = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // Only root may give a file away; elsewhere the owner is ours already.
    [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
    const bool modeKept = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (writeAndClose(doc, fd) && modeKept && std::rename(temporary.c_str(), file.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}
}  // namespace

// Writes only where the write can neither block nor lose the user's file: a FIFO,
// a device or a folder at the path, or a file that this process may not write
// (it would be replaced all the same, its folder permitting), is left alone.
bool ofXml::save(const std::string& path) const {
    const fs::path file = followLinks(ofToDataPath(path));
    struct stat old{};
    if (::stat(file.c_str(), &old) != 0) return errno == ENOENT && create(doc, file);
    if (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return false;
    return replace(doc, file, old);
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
