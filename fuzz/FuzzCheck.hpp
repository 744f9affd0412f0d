#pragma once
// A failed property in a fuzz target: prints what broke and aborts, which libFuzzer reports
// as a crash and keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzCheck {

[[noreturn]] inline void Fail(const char* what, const std::string& a = {}, const std::string& b = {}) {
    std::fprintf(stderr, "fuzz property broken: %s\n  first:  %s\n  second: %s\n", what, a.c_str(), b.c_str());
    std::abort();
}

inline void Same(const char* what, const std::string& a, const std::string& b) {
    if (a != b) Fail(what, a, b);
}

}  // namespace FuzzCheck
