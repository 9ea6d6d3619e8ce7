// The resources of tarvol.exe as Windows reads them: the version block, the
// manifest and the icon, whose pixels must be the XPM's at every size. A Windows program, run under
// Wine; TARVOL_EXE names the program to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

#include "assets/tarvol.xpm"
#include "render/picture.h"
#include "tools/icon_ico.h"
#include "tools/icon_scale.h"

namespace {

std::wstring Program() {
  const char* path = std::getenv("TARVOL_EXE");
  return path == nullptr ? std::wstring() : std::wstring(path, path + std::strlen(path));
}

class Resources : public ::testing::Test {
 protected:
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

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));

  WORD* translation = nullptr;
  ASSERT_TRUE(
      VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  ASSERT_GE(length, 4u);
  EXPECT_EQ(translation[0], 0x0422);  // Ukrainian
  EXPECT_EQ(translation[1], 1251);

  struct Entry {
    const wchar_t* name;
    const wchar_t* value;
  };
  for (const Entry& entry :
       {Entry{L"FileDescription", L"Tarvol"}, Entry{L"InternalName", L"Tarvol"},
        Entry{L"OriginalFilename", L"tarvol.exe"}, Entry{L"ProductName", L"Tarvol"}, Entry{L"Comments", L"Tarvol"},
        Entry{L"FileVersion", L"1.0.0.0"}, Entry{L"ProductVersion", L"1.0.0.0"}}) {
    const std::wstring key = std::wstring(L"\\StringFileInfo\\042204E3\\") + entry.name;
    wchar_t* value = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
        << "no " << std::string(key.begin(), key.end());
    EXPECT_EQ(std::wstring(value), entry.value) << std::string(key.begin(), key.end());
  }
}

// Windows makes the program's activation context from its manifest, as it
// does when it starts the program, and answers from it: made for Windows 10
// and 11, per-monitor DPI aware in version 2 (as Qt asks), long paths, and
// the common controls of version 6.
TEST_F(Resources, ManifestDeclaresWindows10PerMonitorV2LongPathsAndCommonControls6) {
  ACTCTXW request{};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  const std::wstring program = Program();
  request.lpSource = program.c_str();
  request.lpResourceName = MAKEINTRESOURCEW(1);  // CREATEPROCESS_MANIFEST_RESOURCE_ID
  HANDLE context = CreateActCtxW(&request);
  ASSERT_NE(context, INVALID_HANDLE_VALUE) << "Windows takes no manifest from the program: error " << GetLastError();

  const auto setting = [&](const wchar_t* name) {
    wchar_t value[64] = {};
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", name, value,
                              std::size(value), &written)) {
      return std::wstring(L"(none)");
    }
    return std::wstring(value);
  };
  EXPECT_EQ(setting(L"dpiAwareness"), L"PerMonitorV2");
  EXPECT_EQ(setting(L"longPathAware"), L"true");

  // {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}: Windows 10, and Windows 11 with it.
  constexpr GUID kWindows10{0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};
  alignas(ACTIVATION_CONTEXT_COMPATIBILITY_INFORMATION) BYTE buffer[512] = {};
  SIZE_T needed = 0;
  ASSERT_TRUE(
      QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext, buffer, sizeof buffer, &needed));
  // One element, Windows 10's id. Its place in the answer differs between
  // versions of Windows (newer ones add a tested version to each element),
  // so the id is looked for, not read at a fixed offset.
  DWORD elements = 0;
  std::memcpy(&elements, buffer, sizeof elements);
  EXPECT_EQ(elements, 1u);
  const auto* id = reinterpret_cast<const BYTE*>(&kWindows10);
  EXPECT_NE(std::search(buffer, buffer + needed, id, id + sizeof kWindows10), buffer + needed)
      << "supportedOS is not Windows 10";

  // The program's own assembly comes first, then what it depends on.
  // The answer carries its strings after it.
  std::vector<BYTE> contextDetails(4096);
  ASSERT_TRUE(QueryActCtxW(0, context, nullptr, ActivationContextDetailedInformation, contextDetails.data(),
                           contextDetails.size(), &needed));
  const auto* details = reinterpret_cast<const ACTIVATION_CONTEXT_DETAILED_INFORMATION*>(contextDetails.data());
  std::vector<std::wstring> assemblies;
  for (DWORD index = 1; index <= details->ulAssemblyCount; ++index) {
    std::vector<BYTE> information(4096);
    if (!QueryActCtxW(0, context, &index, AssemblyDetailedInformationInActivationContext, information.data(),
                      information.size(), &needed)) {
      continue;
    }
    const auto* assembly =
        reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(information.data());
    if (assembly->lpAssemblyEncodedAssemblyIdentity != nullptr) {
      assemblies.emplace_back(assembly->lpAssemblyEncodedAssemblyIdentity);
    }
  }
  // Windows resolves the dependency to the version 6 it has installed.
  const auto depends = [&](const std::wstring& name, const std::wstring& major) {
    for (const std::wstring& identity : assemblies) {
      if (identity.starts_with(name + L",") && identity.find(L"version=\"" + major + L".") != std::wstring::npos) {
        return true;
      }
    }
    return false;
  };
  std::string listed;
  for (const std::wstring& identity : assemblies) listed += std::string(identity.begin(), identity.end()) + "; ";
  EXPECT_TRUE(depends(L"Microsoft.Windows.Common-Controls", L"6")) << "the activation context holds " << listed;
  ReleaseActCtx(context);
}

// The program's icon holds each size Windows looks up, each drawn from the
// XPM: the small ones as 32-bit bitmaps whose bytes must be the drawing's
// (the alpha as drawn, the AND mask set where the pixel is wholly
// transparent), 256 x 256 as a PNG that Windows must decode to the drawing.
class Icon : public Resources, public ::testing::WithParamInterface<int> {};

TEST_P(Icon, IsTheXpmDrawnAtItsSize) {
  const int size = GetParam();
  HMODULE module =
      LoadLibraryExW(Program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr) << "no icon";
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(module, group)));
  ASSERT_NE(directory, nullptr);
  const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
  ASSERT_GT(id, 0);
  HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));  // RT_ICON
  ASSERT_NE(image, nullptr);
  const auto* bits = static_cast<const BYTE*>(LockResource(LoadResource(module, image)));
  const DWORD bytes = SizeofResource(module, image);

  const auto xpm = tarvol::render::ParseXpm(tarvol_xpm);
  ASSERT_TRUE(xpm.has_value());
  const std::vector<tarvol::tools::Rgba> drawn = tarvol::tools::Scaled(*xpm, size);
  const auto at = [&](int x, int y) { return drawn[static_cast<std::size_t>(y * size + x)]; };

  HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(bits), bytes, TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
  ASSERT_NE(icon, nullptr) << "Windows does not take the " << size << " x " << size << " icon";
  int faults = 0;
  if (size >= tarvol::tools::kIcoPngFrom) {
    ASSERT_GE(bytes, 24u);
    ASSERT_EQ(std::memcmp(bits, "\x89PNG\r\n\x1a\n", 8), 0) << "not a PNG";
    const auto big = [&](int offset) {
      return (bits[offset] << 24) | (bits[offset + 1] << 16) | (bits[offset + 2] << 8) | bits[offset + 3];
    };
    ASSERT_EQ(big(16), size);
    ASSERT_EQ(big(20), size);
    // What Windows made of it, read back as 32-bit top-down BGRA.
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size;
    format.bmiHeader.biHeight = -size;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<BYTE> read(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(size), read.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    ASSERT_EQ(rows, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const BYTE* p = read.data() + (y * size + x) * 4;
        const tarvol::tools::Rgba want = at(x, y);
        // The doubled pixel art is wholly opaque or wholly transparent.
        const bool same = want.alpha == 0
                              ? p[3] == 0
                              : p[3] == want.alpha && p[2] == want.red && p[1] == want.green && p[0] == want.blue;
        if (!same && faults++ < 5) ADD_FAILURE() << "pixel (" << x << "," << y << ")";
      }
    }
  } else {
    BITMAPINFOHEADER header;
    ASSERT_GE(bytes, sizeof header);
    std::memcpy(&header, bits, sizeof header);
    ASSERT_EQ(header.biWidth, size);
    ASSERT_EQ(header.biHeight, 2 * size);  // the colours and the mask
    ASSERT_EQ(header.biBitCount, 32);
    const BYTE* colours = bits + header.biSize;
    const int maskRow = (size + 31) / 32 * 4;
    const BYTE* mask = colours + size * size * 4;
    ASSERT_EQ(static_cast<DWORD>(mask + maskRow * size - bits), bytes);
    for (int y = 0; y < size; ++y) {
      const int stored = size - 1 - y;  // bottom-up
      for (int x = 0; x < size; ++x) {
        const BYTE* p = colours + (stored * size + x) * 4;
        const bool transparent = (mask[stored * maskRow + x / 8] >> (7 - x % 8)) & 1;
        const tarvol::tools::Rgba want = at(x, y);
        const bool same = p[0] == want.blue && p[1] == want.green && p[2] == want.red && p[3] == want.alpha &&
                          transparent == (want.alpha == 0);
        if (!same && faults++ < 5) ADD_FAILURE() << "pixel (" << x << "," << y << ")";
      }
    }
  }
  DestroyIcon(icon);
  EXPECT_EQ(faults, 0);
  FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(EverySize, Icon, ::testing::ValuesIn(tarvol::tools::kIcoSizes));

}  // namespace
