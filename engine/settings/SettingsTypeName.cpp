/*
 * Turns a C++ type's runtime name into the dotted form used in "__type", falling back to the
 * undecoded name when demangling fails.
 */
#include "engine/settings/SettingsTypeName.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine::detail {

std::string DotNameOf(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with std::free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "::") == 0) {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    if (out.rfind("Orvalis.", 0) == 0) out = std::string("_") + out;
    return out;
}

}  // namespace Engine::detail
