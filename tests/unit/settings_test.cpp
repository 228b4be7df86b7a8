// The settings file: what a save writes, what a load assigns, and that bad
// files, bad places and odd values neither crash nor print.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "comma_locale.h"
#include "ofxPanel.h"
#include "utils.h"
#include "xml.h"

namespace fs = std::filesystem;

namespace {
constexpr char kName[] = "settings.xml";
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A save writes this bare declaration, whatever attributes the declaration of the loaded file had.
constexpr char kDeclaration[] = "<?xml version=\"1.0\"?>\n";

// The group's elements and the group's part of a file with the parameters at
// their start values.
const std::string kFreshElements =
    "\t<carrier_frequency>440</carrier_frequency>\n"
    "\t<mod_frequency>100</mod_frequency>\n"
    "\t<mod_index>100</mod_index>\n"
    "\t<gain>0.5</gain>\n"
    "\t<cutoff>10</cutoff>\n"
    "\t<resonance>1</resonance>\n";
// This and the next string build on the ones above at program start, so they must stay below them:
// objects in one source file are initialised in order of definition.
const std::string kFreshGroup = "<group>\n" + kFreshElements + "</group>\n";
const std::string kFresh = kDeclaration + kFreshGroup;

// In the order in which the fixture adds the parameters, with the two repeated labels last.
const std::vector<float> kStartValues = {440, 100, 100, 0.5f, 10, 1, 100, 100};

// A settings file whose group holds the given lines.
std::string groupFile(const std::string& body) {
    // The parentheses make the right side a std::string first; without them two character arrays
    // would be added, which doesn't compile.
    return kDeclaration + ("<group>\n" + body + "</group>\n");
}

// Everything the action wrote on standard output and standard error.
std::string consoleOutputOf(const std::function<void()>& action) {
    // Captures don't nest, so the action must not start one of its own. The result holds standard
    // output first and standard error after it, not the order in which they were written.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    action();
    const std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
}

// The eight parameters on a panel as the application sets them up, in a
// temporary data folder of their own.
class SettingsFile : public testing::Test {
protected:
    SettingsFile() {
        std::string pattern = (fs::path(testing::TempDir()) / "settings_XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer it is given, so it needs the string's
        // writable data.
        folder = mkdtemp(pattern.data());
        ofSetDataPathRoot(folder);
        panel.setup("", kName, 10, 10);
        struct Row { ofParameter<float>& parameter; const char* label; float start, min, max; };
        // This order is the group's order, which setValues, values and kStartValues rely on, and
        // it is also the order of the elements in a fresh file. The labels become element names
        // with underscores for the spaces.
        const Row rows[] = {
            {carrierFrequency, "carrier frequency", 440, 20, 1000},
            {modFrequency, "mod frequency", 100, 0, 500},
            {modIndex, "mod index", 100, 0, 500},
            {gain, "gain", 0.5f, 0, 1},
            {cutoff, "cutoff", 10, 500, 8000},
            {resonance, "resonance", 1, 0, 100},
            {modFrequency2, "mod frequency", 100, 0, 500},
            {modIndex2, "mod index", 100, 0, 500},
        };
        // The repeated labels' warnings are the panel's concern, not the file's.
        consoleOutputOf([&] {
            for (const Row& row : rows) panel.add(row.parameter.set(row.label, row.start, row.min, row.max));
        });
    }
    ~SettingsFile() override { fs::remove_all(folder); }

    // What the panel's save and load icons run.
    void save() { panel.saveToFile(kName); }
    void load() { panel.loadFromFile(kName); }

    void setValues(const std::vector<float>& newValues) {
        // Indexes newValues without a check, so it must hold at least as many values as the group
        // has parameters.
        for (std::size_t i = 0; i < group.size(); ++i) group[i].set(newValues[i]);
    }
    std::vector<float> values() const {
        std::vector<float> result;
        for (const ofParameter<float>& parameter : group) result.push_back(parameter.get());
        return result;
    }

    fs::path settingsPath() const { return fs::path(folder) / kName; }
    void writeSettings(const std::string& bytes) const {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before a load follows. Binary mode and the string's own length carry null bytes
        // through.
        std::ofstream(settingsPath(), std::ios::binary) << bytes;
    }
    std::string readSettings() const { return readFile(settingsPath()); }
    static std::string readFile(const fs::path& path) {
        // A file that can't be opened reads as an empty string.
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    // The names in the data folder, sorted: a temporary left behind shows here.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder;
    // Member order matters: the parameters are declared before the panel and so outlive it, and
    // the reference to its group can be bound only once the panel exists.
    ofParameter<float> carrierFrequency, modFrequency, modIndex, gain, cutoff, resonance, modFrequency2,
        modIndex2;
    ofxPanel panel;
    ofParameterGroup& group = panel.getParameters();
};

// The declaration, the group's two tags and six elements make nine lines: the eight parameters
// share six labels.
TEST_F(SettingsFile, FirstSaveWritesTheNineLinesSilently) {
    EXPECT_EQ(consoleOutputOf([&] { save(); }), "");
    EXPECT_EQ(readSettings(), kFresh);
}

TEST_F(SettingsFile, SavingAgainLeavesTheSameBytes) {
    const std::string withExtras =
        "<?xml version=\"1.0\"?>\n<other a=\"1\">x</other>\n"
        "<group>\n\t<note lang=\"en\">keep &amp; me</note>\n\t<gain><![CDATA[0.25]]></gain>\n</group>\n";
    // The empty string stands for no file at all. The first save may lay out the user's content
    // anew; what it wrote must then come through a second load and save unchanged.
    for (const std::string& start : {std::string(), withExtras}) {
        SCOPED_TRACE(start);
        fs::remove(settingsPath());
        if (!start.empty()) writeSettings(start);
        save();
        const std::string first = readSettings();
        save();
        EXPECT_EQ(readSettings(), first);
    }
}

// Both parameters of a label go to one element in group order, so the later one wins: 220 and then
// 0 leaves 0. Loading gives that 0 to both, in place of 300 and 400.
TEST_F(SettingsFile, RepeatedLabelsStoreTheLaterParameterAndLoadIntoBoth) {
    modFrequency.set(220);
    modFrequency2.set(0);
    modIndex.set(50);
    modIndex2.set(7);
    save();
    EXPECT_EQ(readSettings(), groupFile("\t<carrier_frequency>440</carrier_frequency>\n"
                                        "\t<mod_frequency>0</mod_frequency>\n"
                                        "\t<mod_index>7</mod_index>\n"
                                        "\t<gain>0.5</gain>\n"
                                        "\t<cutoff>10</cutoff>\n"
                                        "\t<resonance>1</resonance>\n"));

    modFrequency.set(300);
    modFrequency2.set(400);
    load();
    EXPECT_EQ(values(), (std::vector<float>{440, 0, 7, 0.5f, 10, 1, 0, 7}));
}

TEST_F(SettingsFile, LoadAssignsValuesOutsideTheRangesUnchanged) {
    // Each value lies outside its slider's range: 20000 is above 8000, -5 is below 0 and 3 is
    // above 1. The load must not clamp them, and the parameters the file leaves out keep their
    // values.
    writeSettings(groupFile("\t<cutoff>20000</cutoff>\n\t<resonance>-5</resonance>\n\t<gain>3</gain>\n"));
    load();
    EXPECT_EQ(values(), (std::vector<float>{440, 100, 100, 3, 20000, -5, 100, 100}));
}

TEST_F(SettingsFile, MissingElementKeepsItsValueAndIsAppendedAtTheEndOnSave) {
    const std::string withoutGain =
        groupFile("\t<carrier_frequency>300</carrier_frequency>\n"
                  "\t<mod_frequency>20</mod_frequency>\n"
                  "\t<mod_index>30</mod_index>\n"
                  "\t<cutoff>2000</cutoff>\n"
                  "\t<resonance>4</resonance>\n");
    writeSettings(withoutGain);
    gain.set(0.75f);
    load();
    EXPECT_EQ(values(), (std::vector<float>{300, 20, 30, 0.75f, 2000, 4, 20, 30}));

    save();
    EXPECT_EQ(readSettings(), groupFile("\t<carrier_frequency>300</carrier_frequency>\n"
                                        "\t<mod_frequency>20</mod_frequency>\n"
                                        "\t<mod_index>30</mod_index>\n"
                                        "\t<cutoff>2000</cutoff>\n"
                                        "\t<resonance>4</resonance>\n"
                                        "\t<gain>0.75</gain>\n"));
}

TEST_F(SettingsFile, LoadNotifiesOnlyTheParametersItFinds) {
    std::vector<float> gainChanges, cutoffChanges;
    gain.changed().add([&](float& v) { gainChanges.push_back(v); return false; });
    cutoff.changed().add([&](float& v) { cutoffChanges.push_back(v); return false; });
    writeSettings(groupFile("\t<gain>0.25</gain>\n"));
    load();
    EXPECT_EQ(gainChanges, std::vector<float>{0.25f});
    EXPECT_TRUE(cutoffChanges.empty());
}

// Reading stops at the first character that can't continue the number, so "1,5" gives 1, and text
// without a leading number gives 0. References are resolved first: "&#48;.375" is "0.375", and
// "&lt;1" is "<1", which gives 0. The hexadecimal form 0x1p-2 is 1 * 2^-2 = 0.25. 1e39 is beyond
// the largest float, about 3.4e38, and so becomes infinity.
TEST_F(SettingsFile, GainElementReadsAsTheLeadingNumberOfItsFirstText) {
    const struct { const char* element; float expected; } cases[] = {
        {"<gain></gain>", 0},
        {"<gain/>", 0},
        {"<gain>0.25abc</gain>", 0.25f},
        {"<gain>abc</gain>", 0},
        {"<gain> \t0.75</gain>", 0.75f},
        {"<gain>+.5e1</gain>", 5},
        {"<gain>1,5</gain>", 1},
        {"<gain>0x1p-2</gain>", 0.25f},
        {"<gain>-0</gain>", -0.0f},
        {"<gain>123.456789</gain>", 123.456789f},
        {"<gain><![CDATA[0.125]]></gain>", 0.125f},
        {"<gain>&#48;.375</gain>", 0.375f},
        {"<gain>&lt;1</gain>", 0},
        {"<gain>&unknown;</gain>", 0},
        {"<gain><unit>Hz</unit>0.3</gain>", 0.3f},
        {"<gain>1e999</gain>", kInf},
        {"<gain>-1e999</gain>", -kInf},
        {"<gain>1e39</gain>", kInf},
        {"<gain>1e-999</gain>", 0},
        {"<gain>inf</gain>", kInf},
        {"<gain>NaN</gain>", kNaN},
        {"<gain>-nan(123)</gain>", kNaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        writeSettings(groupFile(std::string("\t") + c.element + "\n"));
        // 7 is no expected result, so an element that the load skipped can't pass for one that was
        // read as 0.
        gain.set(7);
        load();
        // NaN compares unequal even to itself, and -0 equals 0, so the one needs isnan and the
        // other a look at the sign.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(gain.get()));
        } else {
            EXPECT_EQ(gain.get(), c.expected);
            EXPECT_EQ(std::signbit(gain.get()), std::signbit(c.expected));
        }
    }
}

TEST_F(SettingsFile, ValuesAreSavedInTheDefaultStreamFormAndReadBack) {
    const testing_support::CommaDecimalLocale commaDecimal;
    // The stream form keeps six significant digits, so saving can lose precision: 1234567 comes
    // back as 1234570. 999999 still fits, while 1000000 needs a seventh digit and turns to an
    // exponent; on the small side 0.0001 stays plain and 0.00001 becomes 1e-05.
    const struct { float value; const char* text; float reloaded; } cases[] = {
        {440, "440", 440},
        {0.5f, "0.5", 0.5f},
        {0.3f, "0.3", 0.3f},
        {123.456789f, "123.457", 123.457f},
        {123456, "123456", 123456},
        {999999, "999999", 999999},
        {1000000, "1e+06", 1000000},
        {1234567, "1.23457e+06", 1234570},
        {0.0001f, "0.0001", 0.0001f},
        {0.00001f, "1e-05", 0.00001f},
        {-2.5f, "-2.5", -2.5f},
        {kInf, "inf", kInf},
        {-kInf, "-inf", -kInf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        carrierFrequency.set(c.value);
        save();
        EXPECT_NE(readSettings().find(std::string("\t<carrier_frequency>") + c.text + "</carrier_frequency>\n"),
                  std::string::npos);
        carrierFrequency.set(1);
        load();
        EXPECT_EQ(carrierFrequency.get(), c.reloaded);
    }
}

// The comment, the document type, the processing instruction, the declaration's attributes and the
// old indentation go; the note and its attribute stay. The gain's new value goes into its CDATA
// section. The cutoff holds an element but no text, so it stays as it is and its 10 is not stored.
// The parameters without an element follow at the end, in group order.
TEST_F(SettingsFile, SaveKeepsUnrelatedContentInPlaceAndDropsTheRest) {
    writeSettings(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<!DOCTYPE group>\n"
        "<?editor hint?>\n"
        "<group>\n"
        "    <!-- edited by hand -->\n"
        "    <carrier_frequency>300</carrier_frequency>\n"
        "    <note lang=\"en\">keep me</note>\n"
        "    <gain><![CDATA[0.1]]></gain>\n"
        "    <cutoff><limit>8000</limit></cutoff>\n"
        "</group>\n");
    save();
    EXPECT_EQ(readSettings(), groupFile("\t<carrier_frequency>440</carrier_frequency>\n"
                                        "\t<note lang=\"en\">keep me</note>\n"
                                        "\t<gain><![CDATA[0.5]]></gain>\n"
                                        "\t<cutoff>\n"
                                        "\t\t<limit>8000</limit>\n"
                                        "\t</cutoff>\n"
                                        "\t<mod_frequency>100</mod_frequency>\n"
                                        "\t<mod_index>100</mod_index>\n"
                                        "\t<resonance>1</resonance>\n"));
}

// The reader drops the comment and the processing instruction but keeps the text
// on either side as two nodes; written back, they would run together into
// another number.
TEST_F(SettingsFile, TextSplitByDroppedMarkupSavesAsTheValueAlone) {
    // The load takes the first text node, 0.3 and 20. The save updates that node and removes the
    // plain text after it, or the file would read 0.35 and 2000; the CDATA section stays, as it
    // doesn't change the number read.
    writeSettings(groupFile("\t<gain>0.3<!-- was 0.35 -->5</gain>\n"
                            "\t<cutoff>20<?unit Hz?>00<![CDATA[ kept]]></cutoff>\n"));
    load();
    EXPECT_EQ(gain.get(), 0.3f);
    EXPECT_EQ(cutoff.get(), 20);

    save();
    const std::string saved = readSettings();
    EXPECT_NE(saved.find("\t<gain>0.3</gain>\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\t<cutoff>20<![CDATA[ kept]]></cutoff>\n"), std::string::npos) << saved;
    gain.set(7);
    cutoff.set(7);
    load();
    EXPECT_EQ(gain.get(), 0.3f);
    EXPECT_EQ(cutoff.get(), 20);
    save();
    EXPECT_EQ(readSettings(), saved);
}

TEST_F(SettingsFile, OtherTopLevelElementStaysAndGroupIsAddedAfterIt) {
    // The gain here isn't inside a top-level group element, so the load must ignore it. After the
    // save the file has two gains, 0.2 and 0.5, and the last load must take the group's.
    writeSettings("<settings><gain>0.2</gain></settings>");
    EXPECT_EQ(consoleOutputOf([&] { load(); }), "");
    EXPECT_EQ(values(), kStartValues);

    save();
    EXPECT_EQ(readSettings(), kDeclaration + ("<settings>\n\t<gain>0.2</gain>\n</settings>\n" + kFreshGroup));

    gain.set(0.9f);
    load();
    EXPECT_EQ(gain.get(), 0.5f);
}

std::string deepNesting(int depth, bool closed) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<deep>";
    if (closed) {
        for (int i = 0; i < depth; ++i) xml += "</deep>";
    }
    return xml;
}

TEST_F(SettingsFile, UnparsableFileChangesNothingSilentlyAndIsReplacedOnSave) {
    const char binaryBytes[] = "\x00\xff\xfe<\x01\x80group>\x00\x1b\xc3";
    // The length is given because the bytes contain nulls, at which a plain C string would end;
    // the 1 taken off is the literal's own terminator.
    const std::string binary(binaryBytes, sizeof binaryBytes - 1);
    // A failed parse counts as a whole: the truncated file has a complete gain of 0.3 before the
    // cut, and even that must not be assigned.
    const struct { const char* label; std::string bytes; } cases[] = {
        {"empty", ""},
        {"only a comment", "<!-- nothing -->\n"},
        {"truncated", "<?xml version=\"1.0\"?>\n<group>\n\t<note>x</note>\n\t<gain>0.3</gain>\n\t<cutoff>20"},
        {"mismatched tags", groupFile("\t<gain>0.3</cutoff>\n")},
        {"binary garbage", binary},
        {"deep and unclosed", "<group>" + deepNesting(100000, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        setValues(kStartValues);
        writeSettings(c.bytes);
        // The panel's load gives no result to check here, so the same file is also read directly.
        // loaded starts as true, so the check fails unless the load reports failure.
        ofXml xml;
        bool loaded = true;
        EXPECT_EQ(consoleOutputOf([&] { loaded = xml.load(kName); }), "");
        EXPECT_FALSE(loaded);
        // What was parsed before the error must not reach the next save: a deep
        // nest written back, indented by depth, would grow to gigabytes.
        ASSERT_FALSE(xml.document().first_child());

        EXPECT_EQ(consoleOutputOf([&] { load(); }), "");
        EXPECT_EQ(values(), kStartValues);
        save();
        EXPECT_EQ(readSettings(), kFresh);
    }
}

TEST_F(SettingsFile, PlacesThatCannotBeWrittenOrReadGetNothingSilently) {
    const fs::path absent = fs::path(folder) / "absent";
    fs::create_directory(fs::path(folder) / "asFolder");
    // On Linux, /dev/full fails each write with ENOSPC, and reading it yields null bytes without
    // end, so a load that read on to the end of the file would not return.
    const struct { const char* label; fs::path root; std::string name; } cases[] = {
        {"missing data folder", absent, kName},
        {"file name taken by a folder", folder, "asFolder"},
        {"a device", folder, "/dev/full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ofSetDataPathRoot(c.root.string());
        gain.set(0.25f);
        bool loaded = true, saved = true;
        const std::string console = consoleOutputOf([&] {
            ofXml xml;
            loaded = xml.load(c.name);
            // Fills the document after the failed load, so that the save has content to write and
            // fails because of the place alone.
            ofSerialize(xml, group);
            saved = xml.save(c.name);
        });
        EXPECT_EQ(console, "");
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(saved);
        EXPECT_EQ(gain.get(), 0.25f);
    }
    EXPECT_FALSE(fs::exists(absent));
    EXPECT_TRUE(fs::is_directory(fs::path(folder) / "asFolder"));
}

TEST_F(SettingsFile, DeepNestingLoadsAndSavesWithoutCrashing) {
    writeSettings(groupFile("\t<gain>0.25</gain>\n" + deepNesting(100000, true) + "\n"));
    load();
    EXPECT_EQ(gain.get(), 0.25f);

    // Each level is written on lines of its own, indented by its depth, so the
    // save runs over a shallower nest to keep the file small.
    constexpr int depth = 2000;
    writeSettings(groupFile(deepNesting(depth, true) + "\n"));
    save();
    ofXml saved;
    ASSERT_TRUE(saved.load(kName));
    int levels = 0;
    for (pugi::xml_node n = saved.document().child("group").child("deep"); n; n = n.child("deep")) ++levels;
    EXPECT_EQ(levels, depth);
    // The resonance was missing from the file, so finding it shows that the save also added the
    // values beside the nest.
    EXPECT_STREQ(saved.document().child("group").child("resonance").text().get(), "1");
}

TEST_F(SettingsFile, AnyDetectedEncodingLoadsAndSavesAsUtf8WithoutMark) {
    // Each character of Latin-1 text is one UTF-16 code unit of the same number.
    const auto utf16 = [](const std::string& latin1, bool bigEndian) {
        std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
        for (char c : latin1) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return bytes;
    };
    // The byte e9 is an e with an acute accent in Latin-1; in UTF-8 the same letter is the two
    // bytes c3 a9, which the saved file must hold in each case.
    const std::string latin1Body = "<group><gain>0.25</gain><name>caf\xe9</name></group>";
    const struct { const char* label; std::string bytes; } cases[] = {
        {"UTF-8 with mark", "\xef\xbb\xbf<group><gain>0.25</gain><name>caf\xc3\xa9</name></group>"},
        {"UTF-16 little endian", utf16(latin1Body, false)},
        {"UTF-16 big endian", utf16(latin1Body, true)},
        {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + latin1Body},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeSettings(c.bytes);
        gain.set(0.5f);
        load();
        EXPECT_EQ(gain.get(), 0.25f);
        save();
        const std::string saved = readSettings();
        // Searching backwards from position 0 can match at the very start and nowhere else, so a
        // byte order mark before the declaration would fail this.
        EXPECT_EQ(saved.rfind(kDeclaration + std::string("<group>\n\t<gain>0.25</gain>\n"), 0), 0u);
        EXPECT_NE(saved.find("\t<name>caf\xc3\xa9</name>\n"), std::string::npos) << saved;
    }
}
// A file of the user's own, 4094 bytes, a little under one 4 KiB page, with the
// parameters at their start values: a save of the first preset's longer texts
// crosses the page.
std::string usersOwnFile() {
    // Measures the file with an empty note, so that the filler brings it to exactly 4094 bytes
    // whatever the other elements take.
    const std::size_t withoutText = groupFile("\t<note></note>\n" + kFreshElements).size();
    return groupFile("\t<note>" + std::string(4094 - withoutText, 'x') + "</note>\n" + kFreshElements);
}

// While alive, a file of this process may grow to `bytes` at most, and a write
// beyond fails with EFBIG, as one on a full disk fails with ENOSPC.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process; with the signal ignored, the write returns an error
    // instead.
    explicit FileSizeLimit(rlim_t bytes) : previousHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &previous);
        // The hard limit stays as it was, because an ordinary process can't raise it again once
        // lowered.
        const rlimit limit{bytes, previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler, so no write can meet the small limit with the
        // signal in force again.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int);
};

TEST_F(SettingsFile, SaveThatCannotBeWrittenWholeLeavesTheFileAsItWasAndNoTemporary) {
    const std::string own = usersOwnFile();
    // Three characters longer than the start values when stored: 2638 for 10 adds two and 21 for 1
    // adds one, while the others keep their length. The file grows from 4094 to 4097 bytes, one
    // more than the limit of 4096, so a save straight into the file would fail after destroying
    // the old content.
    const std::vector<float> wobblyBass = {417, 170, 293, 0.3f, 2638, 21, 350, 258};
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "the user's file" : "no file yet");
        fs::remove(settingsPath());
        if (exists) writeSettings(own);
        setValues(wobblyBass);
        {
            const FileSizeLimit limit(exists ? 4096 : 64);
            EXPECT_EQ(consoleOutputOf([&] { save(); }), "");
        }
        EXPECT_EQ(folderEntries(), exists ? std::vector<std::string>{kName} : std::vector<std::string>{});
        if (exists) EXPECT_EQ(readSettings(), own);
    }
    // Without the limit the same save goes through, and crosses the page.
    writeSettings(own);
    save();
    EXPECT_EQ(readSettings().size(), 4097u);
}

// Following the links (a relative one from the link's own folder) down to a name
// that may not exist yet; the links stay as they were.
TEST_F(SettingsFile, SaveWritesThroughSymbolicLinksToTheirTarget) {
    const fs::path elsewhere = fs::path(folder) / "elsewhere";
    const fs::path mine = elsewhere / "mine.xml";
    fs::create_directory(elsewhere);
    fs::create_symlink("elsewhere/mine.xml", fs::path(folder) / "chain.xml");
    const struct { const char* label; fs::path link; fs::path target; bool targetExists; } cases[] = {
        {"relative link", "elsewhere/mine.xml", mine, true},
        {"absolute link", mine, mine, true},
        {"link to a link", "chain.xml", mine, true},
        {"link to a name not taken yet", "elsewhere/new.xml", elsewhere / "new.xml", false},
    };
    // The link's text is compared unchanged, so a save that put a regular file in the link's place
    // would fail, as would one that wrote the link out in absolute form. Where the target exists,
    // its note must survive, which shows that the save also read through the link.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove(settingsPath());
        fs::remove(c.target);
        if (c.targetExists) std::ofstream(c.target) << "<group><note>mine</note></group>";
        fs::create_symlink(c.link, settingsPath());

        save();
        EXPECT_EQ(fs::read_symlink(settingsPath()), c.link);
        EXPECT_EQ(readFile(c.target), c.targetExists ? groupFile("\t<note>mine</note>\n" + kFreshElements) : kFresh);
    }
    EXPECT_EQ(fs::read_symlink(fs::path(folder) / "chain.xml"), "elsewhere/mine.xml");
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"chain.xml", "elsewhere", kName}));
}

TEST_F(SettingsFile, SaveKeepsTheFilesModeAndANewFileTakesTheProcessMask) {
    // These modes must come back exactly, even where the process mask would clear one of their
    // bits, as 022 does with the group's write bit in 0664.
    for (const mode_t mode : {0600, 0640, 0664, 0705}) {
        SCOPED_TRACE(mode);
        writeSettings("<group/>");
        ASSERT_EQ(chmod(settingsPath().c_str(), mode), 0);
        save();
        EXPECT_EQ(readSettings(), kFresh);
        EXPECT_EQ(fs::status(settingsPath()).permissions(), fs::perms(mode));
    }
    // umask returns the old mask only while setting a new one, so 0 is set just to learn it. A new
    // file then gets 0666 without the mask's bits: 0644 for 022 and 0600 for 077.
    const mode_t previous = umask(0);
    for (const mode_t mask : {022, 077}) {
        SCOPED_TRACE(mask);
        fs::remove(settingsPath());
        umask(mask);
        save();
        EXPECT_EQ(readSettings(), kFresh);
        EXPECT_EQ(fs::status(settingsPath()).permissions(), fs::perms(0666 & ~mask));
    }
    umask(previous);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{kName});
}

// Root may write any file: as root the check runs with an ordinary user's
// effective id, which this process can take back.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() : wasRoot(geteuid() == 0) {
        constexpr uid_t nobody = 65534;
        // Changes the effective id alone; the real id stays root, which is what lets the
        // destructor switch back.
        if (wasRoot) EXPECT_EQ(seteuid(nobody), 0);
    }
    ~AsOrdinaryUser() {
        if (wasRoot) EXPECT_EQ(seteuid(0), 0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool wasRoot;
};

// The folder lets anyone replace the file, but the file itself is read-only.
TEST_F(SettingsFile, ReadOnlyFileIsNotWrittenSilently) {
    const std::string readOnly = groupFile("\t<gain>0.25</gain>\n");
    writeSettings(readOnly);
    fs::permissions(settingsPath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // mkdtemp makes the folder accessible to its owner alone. Opening it to everyone leaves the
    // file's own mode as the reason for the save to hold back, also when the test runs as root and
    // switches to another user.
    fs::permissions(folder, fs::perms::all);
    {
        const AsOrdinaryUser user;
        EXPECT_EQ(consoleOutputOf([&] { save(); }), "");
    }
    // The file says 0.25 and the panel's gain is 0.5, so a save that went through would show here.
    EXPECT_EQ(readSettings(), readOnly);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{kName});
}

// Opening a FIFO to write blocks until it has a reader. The test holds a reader
// that does not wait, so that a save which opened it would return and what it
// wrote would show.
TEST_F(SettingsFile, SaveOntoAFifoWritesNothingSilently) {
    const fs::path fifo = fs::path(folder) / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    // Without O_NONBLOCK this open would itself wait for a writer. The reader stays open through
    // both cases.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "a link to a FIFO" : "a FIFO");
        const fs::path path = throughLink ? settingsPath() : fifo;
        if (throughLink) fs::create_symlink("fifo", settingsPath());
        bool saved = true;
        EXPECT_EQ(consoleOutputOf([&] {
                      ofXml xml;
                      ofSerialize(xml, group);
                      saved = xml.save(path.filename().string());
                  }),
                  "");
        EXPECT_FALSE(saved);
        char byte = 0;
        // With no writer connected and nothing in the FIFO, read returns 0; a byte from the save
        // would make it 1. The next check shows that the save didn't put a regular file in the
        // FIFO's place.
        EXPECT_EQ(read(reader, &byte, 1), 0) << "the save wrote into the FIFO";
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
    close(reader);
}
}  // namespace
