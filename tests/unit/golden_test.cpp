// The real oscillator, filter and voice against the golden tables that
// tests/golden/model.py, an independent model of the same arithmetic, wrote.
// Every value must match to the bit; a NaN matches any NaN.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "dsp.h"

namespace {

struct Row {
    int line;  // in the table's file, the header being line 1
    std::vector<std::string> fields;
};

// A tab-separated table with a header row. Consecutive rows with the same first
// field form one run, replayed on one fresh object.
struct Table {
    std::string name;
    std::vector<std::string> columns;
    std::vector<Row> rows;

    std::size_t column(const std::string& title) const {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == title) return i;
        ADD_FAILURE() << name << " has no column " << title;
        return 0;
    }

    // Decimal or hexadecimal floating point, "inf", "-inf" or "nan".
    double number(const Row& row, const std::string& title) const {
        const std::string& text = row.fields.at(column(title));
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0')
            ADD_FAILURE() << name << " line " << row.line << ": " << title << " '" << text << "' is not a number";
        return value;
    }

    std::vector<std::vector<const Row*>> runs() const {
        std::vector<std::vector<const Row*>> grouped;
        for (const Row& row : rows) {
            if (grouped.empty() || grouped.back().front()->fields[0] != row.fields[0]) grouped.emplace_back();
            grouped.back().push_back(&row);
        }
        return grouped;
    }
};

std::vector<std::string> splitAtTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

Table readTable(const std::string& name) {
    Table table{name, {}, {}};
    std::ifstream in(std::string(GOLDEN_TABLES_DIR) + "/" + name);
    std::string line;
    if (!std::getline(in, line)) {
        ADD_FAILURE() << "cannot read " << name;
        return table;
    }
    table.columns = splitAtTabs(line);
    for (int number = 2; std::getline(in, line); ++number) {
        table.rows.push_back({number, splitAtTabs(line)});
        if (table.rows.back().fields.size() != table.columns.size()) {
            ADD_FAILURE() << name << " line " << number << " has not " << table.columns.size() << " fields";
            table.rows.pop_back();
        }
    }
    return table;
}

bool sameValue(double actual, double expected) {
    if (std::isnan(actual) && std::isnan(expected)) return true;
    return std::bit_cast<uint64_t>(actual) == std::bit_cast<uint64_t>(expected);
}

// Compares one value of a row; on a mismatch the failure names the table, the
// line, the run and both values.
::testing::AssertionResult matches(const Table& table, const Row& row, const std::string& title, double actual) {
    const double expected = table.number(row, title);
    if (sameValue(actual, expected)) return ::testing::AssertionSuccess();
    std::ostringstream message;
    message << table.name << " line " << row.line << " (" << table.columns[0] << " " << row.fields[0] << "): " << title
            << " is " << std::hexfloat << actual << ", the model gives " << expected;
    return ::testing::AssertionFailure() << message.str();
}

using NamedValues = std::vector<std::pair<std::string, double>>;

// Expects every named value of a row to match; true when all of them do.
bool expectRow(const Table& table, const Row& row, const NamedValues& values) {
    bool all = true;
    for (const auto& [title, actual] : values) {
        const ::testing::AssertionResult result = matches(table, row, title, actual);
        EXPECT_TRUE(result);
        all = all && result;
    }
    return all;
}

// Replays each run of a table on a fresh Primitive: step makes the row's call and
// gives the values to compare. A run stops at its first mismatch, since everything
// after it would differ too.
template <class Primitive, class Step>
void replayRuns(const std::string& name, Step step) {
    const Table table = readTable(name);
    ASSERT_FALSE(table.rows.empty()) << name;
    for (const auto& run : table.runs()) {
        Primitive primitive;
        for (const Row* row : run)
            if (!expectRow(table, *row, step(primitive, table, *row))) break;
    }
}

double callWaveform(dspOsc& osc, const std::string& waveform, double frequency) {
    if (waveform == "sinewave") return osc.sinewave(frequency);
    if (waveform == "square") return osc.square(frequency);
    if (waveform == "saw") return osc.saw(frequency);
    ADD_FAILURE() << "unknown waveform " << waveform;
    return 0;
}

TEST(Golden, OscillatorRunsMatchTheModel) {
    replayRuns<dspOsc>("oscillator.tsv", [](dspOsc& osc, const Table& table, const Row& row) {
        const double output =
            callWaveform(osc, row.fields.at(table.column("waveform")), table.number(row, "frequency"));
        return NamedValues{{"output", output}, {"phase", osc.phase}};
    });
}

TEST(Golden, FilterRunsMatchTheModel) {
    replayRuns<dspFilter>("filter.tsv", [](dspFilter& filter, const Table& table, const Row& row) {
        const double output = filter.lowpass(table.number(row, "input"), table.number(row, "cutoff"),
                                             table.number(row, "resonance"));
        return NamedValues{{"output", output}, {"velocity", filter.velocity}, {"position", filter.position}};
    });
}

// The parameters by their column titles in voice_blocks.tsv.
struct NamedParameter {
    const char* title;
    ofParameter<float> ofApp::*member;
};
constexpr NamedParameter parameters[] = {
    {"carrierFrequency", &ofApp::carrierFrequency}, {"modFrequency", &ofApp::modFrequency},
    {"modIndex", &ofApp::modIndex},                 {"gain", &ofApp::gain},
    {"cutoff", &ofApp::cutoff},                     {"resonance", &ofApp::resonance},
    {"modFrequency2", &ofApp::modFrequency2},       {"modIndex2", &ofApp::modIndex2}};

class GoldenVoice : public SetUpApp {
protected:
    void assign(const Table& blocks, const Row& block) {
        for (const NamedParameter& p : parameters) app.get()->*p.member = float(blocks.number(block, p.title));
    }

    // The doubles a block leaves behind: they show a last-bit difference long
    // before a float sample does.
    NamedValues state() const {
        return {{"carrier.phase", app->carrier.phase},     {"modulator.phase", app->modulator.phase},
                {"modulator2.phase", app->modulator2.phase}, {"filter.velocity", app->filter.velocity},
                {"filter.position", app->filter.position},   {"modulatorOutput", app->modulatorOutput},
                {"modulator2Output", app->modulator2Output}, {"carrierOutput", app->carrierOutput},
                {"filtered", app->filtered},                 {"output", app->output}};
    }
};

// The blocks in order on one voice, the parameters changed between them; each
// frame's sample on both channels and, within the first 512, in the live half;
// after each block the voice's doubles.
TEST_F(GoldenVoice, BlocksMatchTheModel) {
    const Table blocks = readTable("voice_blocks.tsv");
    const Table samples = readTable("voice_samples.tsv");
    ASSERT_FALSE(blocks.rows.empty());
    std::size_t next = 0;
    for (const Row& block : blocks.rows) {
        assign(blocks, block);
        const int frames = int(blocks.number(block, "frames"));
        const std::vector<float> out = renderBlock(frames);
        for (int i = 0; i < frames; ++i, ++next) {
            ASSERT_LT(next, samples.rows.size()) << "voice_samples.tsv ends within block " << block.fields[0];
            const Row& row = samples.rows[next];
            ASSERT_EQ(row.fields[0], block.fields[0]) << "voice_samples.tsv line " << row.line;
            ASSERT_TRUE(matches(samples, row, "sample", out[2 * i])) << "channel 0";
            ASSERT_TRUE(matches(samples, row, "sample", out[2 * i + 1])) << "channel 1";
            if (i < 512) {
                ASSERT_TRUE(matches(samples, row, "sample", app->waveform[i].load())) << "live half";
            }
        }
        ASSERT_TRUE(expectRow(blocks, block, state()));
    }
    EXPECT_EQ(next, samples.rows.size()) << "voice_samples.tsv has frames of no block";
}

}  // namespace
