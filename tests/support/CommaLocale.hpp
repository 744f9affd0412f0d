#pragma once
// Runs a test body with the process locale set to one whose decimal separator is a comma, as
// on a Croatian phone: a real hr_HR or de_DE locale when the machine has one (else one built
// with localedef into a temporary folder), and the C++ global locale with a comma as well.
// The locale in force before comes back when the scope ends.
#include <string>

namespace Testing {

class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the C library's number formatting now writes a comma (printf("%.1f", 0.5)).
    bool CLibraryUsesComma() const { return cLibraryComma_; }

private:
    std::string previousC_;
    bool cLibraryComma_ = false;
};

}  // namespace Testing
