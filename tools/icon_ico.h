// The sizes of the Windows program's icon (tools/icon_ico.cpp), shared with
// the test that reads them back from tarvol.exe.
#pragma once

#include <array>

namespace tarvol::tools {

inline constexpr std::array<int, 6> kIcoSizes = {16, 24, 32, 48, 64, 256};
// From this size on an image is stored as a PNG.
inline constexpr int kIcoPngFrom = 256;

}  // namespace tarvol::tools
