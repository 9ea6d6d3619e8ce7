// A UI Automation client, as a screen reader is one: it finds the top-level
// window titled TITLE, takes its element (which is what wakes a program's
// accessibility), asks for the notification events of that window, presses
// one key in it and prints what arrives, in UTF-8:
//   uia_notifications.exe TITLE KEY  ->  subscribed: notification handler
//                                        notification 4 1 Tarvol.Announcement TEXT
// Under Wine, whose IUIAutomation5 may not offer the notification handler,
// it asks for the event through IUIAutomation's handler of events by number
// instead ("subscribed: automation event handler", then "notification event"
// with no text for each); it waits for one event at most SECONDS (60) and
// ends with status 0 once one arrived, 1 when none did, 3 when no window
// has the title within as long. `uia_notifications.exe --lookup` ends with
// status 0 where uiautomationcore.dll exports UiaRaiseNotificationEvent and
// 77 where it does not. A Windows program, run under Wine by uia_test.sh.
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <windows.h>

namespace {

// The parts of UI Automation's client interfaces used here, which the MinGW
// headers of some releases lack: the IIDs and the places in the vtable.
const CLSID kCuiAutomation8 = {0xe22ad333, 0xb25f, 0x460c, {0x83, 0xd0, 0x05, 0x81, 0x10, 0x73, 0x95, 0xc9}};
const CLSID kCuiAutomation = {0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
const IID kIUIAutomation = {0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
const IID kIUIAutomation5 = {0x25f700c8, 0xd816, 0x4057, {0xa9, 0xdc, 0x3c, 0xbd, 0xee, 0x77, 0xe2, 0x56}};
const IID kNotificationHandler = {0xc7cb2637, 0xe6c2, 0x4d0c, {0x85, 0xde, 0x49, 0x48, 0xc0, 0x21, 0x75, 0xc7}};
const IID kEventHandler = {0x146c3c17, 0xf12e, 0x4e22, {0x8c, 0x27, 0xf8, 0x94, 0xb9, 0xb7, 0x9c, 0x69}};
constexpr int kNotificationEventId = 20035;
constexpr int kTreeScopeSubtree = 7;

// Slots of IUIAutomation5's vtable (IUnknown's three first).
constexpr int kElementFromHandle = 6;
constexpr int kAddAutomationEventHandler = 32;
constexpr int kRemoveAllEventHandlers = 41;
constexpr int kAddNotificationEventHandler = 68;

template <typename Function>
Function Slot(IUnknown* object, int slot) {
  return reinterpret_cast<Function>((*reinterpret_cast<void***>(object))[slot]);
}

std::string Utf8(BSTR text) {
  if (text == nullptr) return {};
  const int length = static_cast<int>(SysStringLen(text));
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

// What arrived, from UI Automation's own threads.
std::mutex lines_lock;
HANDLE arrived = nullptr;

void Print(const std::string& line) {
  const std::lock_guard<std::mutex> hold(lines_lock);
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// One object for both handlers: each has IUnknown and one method.
class Handler : public IUnknown {
 public:
  explicit Handler(const IID& iid) : iid_(iid) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&references_)); }

 private:
  IID iid_;
  LONG references_ = 1;
};

class NotificationHandler : public Handler {
 public:
  NotificationHandler() : Handler(kNotificationHandler) {}
  virtual HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUnknown*, int kind, int processing, BSTR display,
                                                            BSTR activity) {
    Print("notification " + std::to_string(kind) + " " + std::to_string(processing) + " " + Utf8(activity) + " " +
          Utf8(display));
    SetEvent(arrived);
    return S_OK;
  }
};

class EventHandler : public Handler {
 public:
  EventHandler() : Handler(kEventHandler) {}
  virtual HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUnknown*, int event) {
    if (event != kNotificationEventId) return S_OK;
    Print("notification event");
    SetEvent(arrived);
    return S_OK;
  }
};

// The key as a keyboard gives it to the window that has the focus (the
// program's own loop translates it into its character).
void Press(HWND window, wchar_t key) {
  const auto virtual_key = static_cast<WPARAM>(VkKeyScanW(key) & 0xff);
  const auto scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(virtual_key), MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(window, WM_KEYDOWN, virtual_key, scan | 1);
  PostMessageW(window, WM_KEYUP, virtual_key, scan | 1 | (1L << 30) | (1L << 31));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--lookup") {
    HMODULE core = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return core != nullptr && GetProcAddress(core, "UiaRaiseNotificationEvent") != nullptr ? 0 : 77;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: uia_notifications TITLE KEY [SECONDS] | --lookup\n");
    return 2;
  }
  const DWORD wait = 1000 * static_cast<DWORD>(argc == 4 ? std::atoi(argv[3]) : 60);
  wchar_t title[256];
  MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, title, 256);
  // The program may still be starting.
  HWND window = nullptr;
  for (const ULONGLONG end = GetTickCount64() + wait; (window = FindWindowW(nullptr, title)) == nullptr;) {
    if (GetTickCount64() > end) break;
    Sleep(50);
  }
  if (window == nullptr) {
    std::fprintf(stderr, "no window titled \"%s\"\n", argv[1]);
    return 3;
  }
  arrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Events come on UI Automation's threads, as they do to a screen reader.
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  IUnknown* automation = nullptr;
  if (FAILED(CoCreateInstance(kCuiAutomation8, nullptr, CLSCTX_INPROC_SERVER, kIUIAutomation5,
                              reinterpret_cast<void**>(&automation))) &&
      FAILED(CoCreateInstance(kCuiAutomation, nullptr, CLSCTX_INPROC_SERVER, kIUIAutomation,
                              reinterpret_cast<void**>(&automation)))) {
    std::fprintf(stderr, "no UI Automation\n");
    return 1;
  }
  IUnknown* element = nullptr;
  HRESULT result = Slot<HRESULT(STDMETHODCALLTYPE*)(IUnknown*, HWND, IUnknown**)>(automation, kElementFromHandle)(
      automation, window, &element);
  if (FAILED(result) || element == nullptr) {
    std::fprintf(stderr, "no element for the window: %#lx\n", static_cast<unsigned long>(result));
    return 1;
  }
  static NotificationHandler notifications;
  static EventHandler events;
  IUnknown* automation5 = nullptr;
  result = automation->QueryInterface(kIUIAutomation5, reinterpret_cast<void**>(&automation5));
  if (SUCCEEDED(result)) {
    result = Slot<HRESULT(STDMETHODCALLTYPE*)(IUnknown*, IUnknown*, int, IUnknown*, IUnknown*)>(
        automation5, kAddNotificationEventHandler)(automation5, element, kTreeScopeSubtree, nullptr, &notifications);
  }
  if (SUCCEEDED(result)) {
    Print("subscribed: notification handler");
  } else {
    const HRESULT refused = result;
    result = Slot<HRESULT(STDMETHODCALLTYPE*)(IUnknown*, int, IUnknown*, int, IUnknown*, IUnknown*)>(
        automation, kAddAutomationEventHandler)(automation, kNotificationEventId, element, kTreeScopeSubtree, nullptr,
                                                &events);
    if (FAILED(result)) {
      std::fprintf(stderr, "no handler of notification events taken: %#lx, then %#lx\n",
                   static_cast<unsigned long>(refused), static_cast<unsigned long>(result));
      return 1;
    }
    char line[128];
    std::snprintf(line, sizeof line, "subscribed: automation event handler (the notification handler: %#lx)",
                  static_cast<unsigned long>(refused));
    Print(line);
  }
  wchar_t key[8] = {};
  MultiByteToWideChar(CP_UTF8, 0, argv[2], -1, key, 8);
  Press(window, key[0]);
  const bool any = WaitForSingleObject(arrived, wait) == WAIT_OBJECT_0;
  Slot<HRESULT(STDMETHODCALLTYPE*)(IUnknown*)>(automation, kRemoveAllEventHandlers)(automation);
  if (!any) std::fprintf(stderr, "no notification event in %lu ms\n", static_cast<unsigned long>(wait));
  return any ? 0 : 1;
}
