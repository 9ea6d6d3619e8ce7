#include "app/platform/announcement/uia_notification.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tarvol {

#ifdef Q_OS_WIN

namespace {

// From the system's UI Automation headers, which the MinGW headers of some
// releases lack.
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingImportantMostRecent = 1;
// Tells a screen reader which of the program's notifications supersede each
// other: all of them.
constexpr wchar_t kActivity[] = L"Tarvol.Announcement";

// The provider is an IRawElementProviderSimple; nothing here calls into it
// but IUnknown's Release.
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);

struct UiaCalls {
  HostProviderFromHwnd hostProvider = nullptr;
  RaiseNotificationEvent raise = nullptr;
};

// Looked up once, at run time: uiautomationcore.dll has exported the event
// only since Windows 10 1709, and Wine 8.0 not at all; linking it would keep
// the program from starting there.
const UiaCalls& Calls() {
  static const UiaCalls calls = [] {
    UiaCalls found;
    HMODULE core = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (core == nullptr) return found;
    found.hostProvider = reinterpret_cast<HostProviderFromHwnd>(
        reinterpret_cast<void (*)()>(GetProcAddress(core, "UiaHostProviderFromHwnd")));
    found.raise = reinterpret_cast<RaiseNotificationEvent>(
        reinterpret_cast<void (*)()>(GetProcAddress(core, "UiaRaiseNotificationEvent")));
    return found;
  }();
  return calls;
}

}  // namespace

bool RaiseUiaNotification(QWidget& window, const QString& text) {
  const UiaCalls& calls = Calls();
  if (calls.hostProvider == nullptr || calls.raise == nullptr || !window.testAttribute(Qt::WA_WState_Created)) {
    return false;
  }
  IUnknown* provider = nullptr;
  if (FAILED(calls.hostProvider(reinterpret_cast<HWND>(window.winId()), &provider)) || provider == nullptr) {
    return false;
  }
  BSTR display = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(text.size()));
  BSTR activity = SysAllocString(kActivity);
  const HRESULT result =
      calls.raise(provider, kNotificationKindOther, kNotificationProcessingImportantMostRecent, display, activity);
  SysFreeString(activity);
  SysFreeString(display);
  provider->Release();
  return SUCCEEDED(result);
}

#else

bool RaiseUiaNotification(QWidget&, const QString&) { return false; }

#endif

}  // namespace tarvol
