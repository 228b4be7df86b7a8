#pragma once

// Makes the global C++ locale one that writes 1234.5 as "1.234,5", as several
// European locales do, for as long as the object lives.

#include <locale>
#include <string>

namespace testing_support {

class CommaDecimalLocale {
public:
    CommaDecimalLocale() : previous(std::locale::global(std::locale(std::locale::classic(), new CommaDecimal))) {}
    ~CommaDecimalLocale() { std::locale::global(previous); }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

private:
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    std::locale previous;
};

}  // namespace testing_support
