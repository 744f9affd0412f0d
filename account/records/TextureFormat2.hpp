#pragma once
// The file format ImageUtility encodes a picture into.
#include <cstdint>

namespace Orvalis::Testing {

enum class TextureFormat2 : std::int32_t { PNG = 0, JPG = 1 };

}  // namespace Orvalis::Testing
