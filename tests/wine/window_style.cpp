// Prints how Windows itself sees a top-level window of another program: the
// frame and title-bar bits of its style (GetWindowLongPtr(GWL_STYLE)), its
// DPI awareness, whether it is maximised (IsZoomed), its outer rectangle
// (frame included), its client rectangle and the work area of its screen, in
// physical pixels, as one line of names:
//   window_style.exe TITLE   ->  WS_CAPTION WS_SYSMENU WS_MINIMIZEBOX dpi=PerMonitorV2 zoomed=0
//                                window=LEFT,TOP,RIGHT,BOTTOM client=0,0,WIDTH,HEIGHT
//                                work=LEFT,TOP,RIGHT,BOTTOM
// With a command after the title it first does to the window what other
// programs and scripts do to maximise a window, and prints the line once the
// call has returned:
//   SC_MAXIMIZE   SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE), the window menu's
//                 command, which the window handles before the call returns;
//   SW_MAXIMIZE   ShowWindow(SW_MAXIMIZE).
// Ends with status 1 when no window has that title. A Windows program, run
// under Wine in the prefix of the program it looks at by the tests in
// tests/wine/wine_test.cpp.
#include <cstdio>
#include <string>
#include <windows.h>

int main(int argc, char** argv) {
  const std::string command = argc == 3 ? argv[2] : "";
  if ((argc != 2 && argc != 3) || (argc == 3 && command != "SC_MAXIMIZE" && command != "SW_MAXIMIZE")) {
    std::fprintf(stderr, "usage: window_style TITLE [SC_MAXIMIZE|SW_MAXIMIZE]\n");
    return 2;
  }
  // Rectangles in the screen's own pixels, whatever the dots per inch.
  SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  HWND window = FindWindowA(nullptr, argv[1]);
  if (window == nullptr) {
    std::fprintf(stderr, "no window titled \"%s\"\n", argv[1]);
    return 1;
  }
  if (command == "SC_MAXIMIZE") {
    SendMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  } else if (command == "SW_MAXIMIZE") {
    ShowWindow(window, SW_MAXIMIZE);
  }
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  struct Bit {
    DWORD mask;
    const char* name;
  };
  std::string names;
  for (const Bit& bit : {Bit{WS_CAPTION, "WS_CAPTION"}, Bit{WS_DLGFRAME, "WS_DLGFRAME"}, Bit{WS_BORDER, "WS_BORDER"},
                         Bit{WS_THICKFRAME, "WS_THICKFRAME"}, Bit{WS_SYSMENU, "WS_SYSMENU"},
                         Bit{WS_MINIMIZEBOX, "WS_MINIMIZEBOX"}, Bit{WS_MAXIMIZEBOX, "WS_MAXIMIZEBOX"}}) {
    if ((style & bit.mask) == bit.mask) names += std::string(bit.name) + " ";
  }
  const DPI_AWARENESS_CONTEXT dpi = GetWindowDpiAwarenessContext(window);
  const char* awareness = "other";
  if (AreDpiAwarenessContextsEqual(dpi, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
    awareness = "PerMonitorV2";
  } else if (AreDpiAwarenessContextsEqual(dpi, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) {
    awareness = "PerMonitor";
  } else if (AreDpiAwarenessContextsEqual(dpi, DPI_AWARENESS_CONTEXT_SYSTEM_AWARE)) {
    awareness = "System";
  } else if (AreDpiAwarenessContextsEqual(dpi, DPI_AWARENESS_CONTEXT_UNAWARE)) {
    awareness = "Unaware";
  }
  RECT outer{};
  GetWindowRect(window, &outer);
  RECT inside{};
  GetClientRect(window, &inside);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  std::printf("%sdpi=%s zoomed=%d window=%ld,%ld,%ld,%ld client=%ld,%ld,%ld,%ld work=%ld,%ld,%ld,%ld\n", names.c_str(),
              awareness, IsZoomed(window) ? 1 : 0, outer.left, outer.top, outer.right, outer.bottom, inside.left,
              inside.top, inside.right, inside.bottom, work.left, work.top, work.right, work.bottom);
  return 0;
}
