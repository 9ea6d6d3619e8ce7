// The program as a package installs it, started the way a desktop starts it:
// through the Exec line of the installed desktop entry, with the installed
// /usr/games first on PATH. The unpacked package's root comes in
// TARVOL_INSTALLED_ROOT (scripts/package/check.sh sets it).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>

#include "tests/e2e/x_session.h"

namespace tarvol::e2e {
namespace {

const char* const kDesktopEntry = "/usr/share/applications/io.github.tarvol.tarvol.desktop";

// The value of a key of the entry's main group; empty when it has none.
std::string EntryValue(const std::string& entryPath, const std::string& key) {
  std::ifstream entry(entryPath);
  std::string line;
  bool inMainGroup = false;
  while (std::getline(entry, line)) {
    if (line.rfind('[', 0) == 0) inMainGroup = line == "[Desktop Entry]";
    if (inMainGroup && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}

// The words of the entry's Exec line, field codes (%f, %U, ...) left out.
std::vector<std::string> ExecLine(const std::string& entryPath) {
  std::istringstream words(EntryValue(entryPath, "Exec"));
  std::vector<std::string> argv;
  for (std::string word; words >> word;) {
    if (word.size() != 2 || word[0] != '%') argv.push_back(word);
  }
  return argv;
}

// The two names of a window's WM_CLASS: instance and class.
std::pair<std::string, std::string> ClassOf(Display* display, Window window) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0) return {};
  std::pair<std::string, std::string> names{hint.res_name != nullptr ? hint.res_name : "",
                                            hint.res_class != nullptr ? hint.res_class : ""};
  XFree(hint.res_name);
  XFree(hint.res_class);
  return names;
}

// What a desktop runs for a bare command name: the first match on PATH.
std::string FindInPath(const std::string& name, const std::string& path) {
  if (name.find('/') != std::string::npos) return name;
  std::istringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return name;
}

TEST(InstalledProgram, StartsFromItsDesktopEntryAndClosesWithStatusZero) {
  const char* root = std::getenv("TARVOL_INSTALLED_ROOT");
  if (root == nullptr) GTEST_SKIP() << "TARVOL_INSTALLED_ROOT is not set: run scripts/package/check.sh";
  if (!XServer::Available()) GTEST_SKIP() << "Xvfb is not installed";

  std::vector<std::string> argv = ExecLine(std::string(root) + kDesktopEntry);
  ASSERT_FALSE(argv.empty()) << "no Exec line in " << kDesktopEntry;
  const std::string games = std::string(root) + "/usr/games";

  const char* systemPath = std::getenv("PATH");
  const std::string path = games + ":" + (systemPath != nullptr ? systemPath : "/usr/bin:/bin");
  argv[0] = FindInPath(argv[0], path);
  ASSERT_EQ(argv[0], games + "/tarvol") << "the entry does not start the installed program";

  XServer server;
  Process tarvol(argv, {"DISPLAY=" + server.Name(), "QT_QPA_PLATFORM=xcb", "PATH=" + path});
  std::optional<Window> window;
  ASSERT_TRUE(WaitFor([&] { return (window = server.FindWindow("Tarvol v.1.0")).has_value(); }))
      << "no window titled \"Tarvol v.1.0\"";
  // A taskbar matches the window to its launcher by StartupWMClass, which
  // desktops compare with either name of the window's class.
  const std::string startupClass = EntryValue(std::string(root) + kDesktopEntry, "StartupWMClass");
  const auto [instance, windowClass] = ClassOf(server.Connection(), *window);
  EXPECT_TRUE(!startupClass.empty() && (startupClass == instance || startupClass == windowClass))
      << "StartupWMClass \"" << startupClass << "\", the window's class \"" << instance << "\", \"" << windowClass
      << "\"";
  server.AskToClose(*window);
  EXPECT_EQ(tarvol.WaitForExit(), 0);
}

}  // namespace
}  // namespace tarvol::e2e
