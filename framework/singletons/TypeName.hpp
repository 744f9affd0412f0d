#pragma once
// The class name of a type without its namespaces, as the singleton log lines show it.
#include <string>
#include <typeinfo>

namespace Orvalis::Singletons {

std::string ShortTypeName(const std::type_info& type);

}  // namespace Orvalis::Singletons
