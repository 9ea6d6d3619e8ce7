// The resources of tarvol.exe as Windows reads them: the version block and
// the icon, whose pixels must be the XPM's. A Windows program, run under
// Wine; TARVOL_EXE names the program to read.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "render/picture.h"

#include "assets/tarvol.xpm"

namespace {

// An unset and an empty TARVOL_EXE both give an empty string, which SetUp takes as the sign to
// skip. The path is widened one char at a time with no code page conversion, so it has to be plain
// ASCII.
std::wstring Program() {
  const char* path = std::getenv("TARVOL_EXE");
  return path == nullptr ? std::wstring() : std::wstring(path, path + std::strlen(path));
}

class Resources : public ::testing::Test {
 protected:
  // A skip raised here keeps the test body from running, so the tests use Program() without
  // checking it again.
  void SetUp() override {
    if (Program().empty()) GTEST_SKIP() << "TARVOL_EXE does not name the program";
  }
};

TEST_F(Resources, VersionBlockNamesTarvol100InUkrainian) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(Program().c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version block";
  std::string block(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoW(Program().c_str(), 0, size, block.data()));

  // VerQueryValueW hands back pointers into block rather than copies, so block must stay alive and
  // unchanged while fixed, translation and value are in use.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // Each DWORD packs two parts of the version, the higher part in the upper word: 0x00010000 is
  // 1.0, and with a zero low DWORD the whole reads 1.0.0.0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));

  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                             &length));
  // The length is in bytes here: one language and code page pair is two WORDs, so 4.
  ASSERT_GE(length, 4u);
  EXPECT_EQ(translation[0], 0x0422);  // Ukrainian
  EXPECT_EQ(translation[1], 1251);

  struct Entry {
    const wchar_t* name;
    const wchar_t* value;
  };
  for (const Entry& entry : {Entry{L"FileDescription", L"Tarvol"}, Entry{L"InternalName", L"Tarvol"},
                             Entry{L"OriginalFilename", L"Tarvol.exe"}, Entry{L"ProductName", L"Tarvol"},
                             Entry{L"Comments", L"Tarvol"}, Entry{L"FileVersion", L"1.0.0.0"},
                             Entry{L"ProductVersion", L"1.0.0.0"}}) {
    // The table's name is the translation pair in hex, 0x0422 and 1251 = 0x04E3, so it must change
    // together with the values checked above.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\042204E3\\") + entry.name;
    wchar_t* value = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
        << "no " << std::string(key.begin(), key.end());
    EXPECT_EQ(std::wstring(value), entry.value) << std::string(key.begin(), key.end());
  }
}

// The program's icon is one 32 x 32 image of 16 colours; each pixel is the
// XPM's colour, and the XPM's None is transparent (set in the AND mask).
TEST_F(Resources, IconIsTheXpmIn16ColoursWithATransparentBackground) {
  HMODULE module = LoadLibraryExW(Program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr) << "no icon";
  // The locked pointers lead into the loaded module, so it is freed only after the last pixel is
  // read.
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(module, group)));
  ASSERT_NE(directory, nullptr);
  // The group holds only a directory of images; this picks the entry that best fits 32 x 32 and
  // returns the id of its RT_ICON resource.
  const int id = LookupIconIdFromDirectoryEx(directory, TRUE, 32, 32, LR_DEFAULTCOLOR);
  ASSERT_GT(id, 0);
  HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));  // RT_ICON
  ASSERT_NE(image, nullptr);
  auto* bits = static_cast<BYTE*>(LockResource(LoadResource(module, image)));
  const DWORD size = SizeofResource(module, image);

  HICON icon = CreateIconFromResourceEx(bits, size, TRUE, 0x00030000, 32, 32, LR_DEFAULTCOLOR);
  EXPECT_NE(icon, nullptr) << "Windows does not take the icon";
  if (icon != nullptr) DestroyIcon(icon);

  BITMAPINFOHEADER header;
  ASSERT_GE(size, sizeof header);
  std::memcpy(&header, bits, sizeof header);
  ASSERT_EQ(header.biWidth, 32);
  ASSERT_EQ(header.biHeight, 64);  // the colours and the mask
  ASSERT_EQ(header.biBitCount, 4);
  // After the header come 16 palette entries of 4 bytes, 32 colour rows of 16 bytes (two pixels a
  // byte) and 32 mask rows of 4 bytes.
  const BYTE* palette = bits + header.biSize;
  const BYTE* colours = palette + 16 * 4;
  const BYTE* mask = colours + 32 * 16;
  // An exact size match keeps the reads in the loop below within the resource.
  ASSERT_EQ(static_cast<DWORD>(mask + 32 * 4 - bits), size);

  const auto xpm = tarvol::render::ParseXpm(tarvol_xpm);
  ASSERT_TRUE(xpm.has_value());
  int faults = 0;
  for (int y = 0; y < 32; ++y) {
    const int stored = 31 - y;  // bottom-up
    for (int x = 0; x < 32; ++x) {
      // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
      const bool transparent = (mask[stored * 4 + x / 8] >> (7 - x % 8)) & 1;
      // An even x takes the high four bits, an odd one the low four: x = 5 is the low half of byte
      // 2.
      const int index = (colours[stored * 16 + x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
      const BYTE* entry = palette + index * 4;
      // Palette entries are stored blue, green, red; they are reordered to 0xAARRGGBB with full
      // alpha to compare with At().
      const std::uint32_t colour = 0xFF000000u | (std::uint32_t{entry[2]} << 16) | (std::uint32_t{entry[1]} << 8) | entry[0];
      const std::uint32_t expected = xpm->At(x, y);
      // Where the XPM is transparent only the mask counts, and the palette colour beneath is
      // ignored.
      const bool same = (expected >> 24) == 0 ? transparent : !transparent && colour == expected;
      // Only the first five bad pixels are listed, but faults goes on counting them all for the
      // final check.
      if (!same && faults++ < 5) ADD_FAILURE() << "pixel (" << x << "," << y << ")";
    }
  }
  EXPECT_EQ(faults, 0);
  FreeLibrary(module);
}

}  // namespace
