// The one text form of a float that the slider shows and the settings file
// stores.

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "comma_locale.h"
#include "utils.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct TextCase {
    float value;
    const char* text;
};

// Six significant digits; exponent form below 1e-4 and from 1e6 on.
constexpr TextCase kCases[] = {
    {0, "0"},           {440, "440"},        {0.3f, "0.3"},         {-2.5f, "-2.5"},
    {123.456789f, "123.457"}, {8000, "8000"}, {123456, "123456"},  {999999, "999999"},
    {1000000, "1e+06"}, {1234567, "1.23457e+06"}, {0.0001f, "0.0001"}, {0.00001f, "1e-05"},
    {kInf, "inf"},      {-kInf, "-inf"},
};

void expectTheDefaultForm() {
    for (const TextCase& c : kCases) EXPECT_EQ(ofToString(c.value), c.text) << c.text;
}

TEST(FloatText, IsTheDefaultStreamForm) { expectTheDefaultForm(); }

TEST(FloatText, IgnoresTheGlobalLocale) {
    const testing_support::CommaDecimalLocale commaDecimal;
    std::ostringstream plain;
    plain << 1234.5f;
    ASSERT_EQ(plain.str(), "1.234,5");  // the locale does reach an ordinary stream
    expectTheDefaultForm();
}

}  // namespace
