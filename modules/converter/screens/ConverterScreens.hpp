#pragma once
// The converter module's resource.

namespace Orvalis::Converter {

// "Modules/ConverterModule".
void RegisterConverterScreens();

}  // namespace Orvalis::Converter
