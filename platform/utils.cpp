/*
 * Maps numbers, formats floats and resolves data paths. The data folder sits in one function-local
 * optional, filled by ofSetDataPathRoot or else by the first relative path, and reused from then
 * on.
 */
#include "utils.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <locale>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax, bool clamp) {
    // Also keeps the division below from dividing by zero.
    if (std::fabs(inputMin - inputMax) < FLT_EPSILON) return outputMin;
    float out = (outputMax - outputMin) * ((value - inputMin) / (inputMax - inputMin)) + outputMin;
    if (clamp) {
        // The output range may run downwards: mapping 12 from 0..10 to 100..0 gives -20, which is
        // limited to 0.
        const float lo = std::fmin(outputMin, outputMax), hi = std::fmax(outputMin, outputMax);
        out = std::fmin(std::fmax(out, lo), hi);
    }
    return out;
}

std::string ofToString(float value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

namespace {
fs::path executableFolder() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : exe.parent_path();
}

fs::path canonicalIfExists(const fs::path& folder) {
    std::error_code error;
    const fs::path canonical = fs::canonical(folder, error);
    // A folder that cannot be resolved is kept as given, so a missing one is no error here.
    return error ? folder : canonical;
}

std::optional<fs::path>& dataRoot() {
    static std::optional<fs::path> root;
    return root;
}
}  // namespace

std::string ofToDataPath(const std::string& path) {
    const fs::path p(path);
    if (p.is_absolute()) return path;
    if (!dataRoot()) dataRoot() = canonicalIfExists(executableFolder() / "data");
    return (*dataRoot() / p).string();
}

void ofSetDataPathRoot(const std::string& folder) { dataRoot() = canonicalIfExists(folder); }
