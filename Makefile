# The two commands a player or a developer needs: `make run` and `make test`;
# `make check` is the developer's quick loop between them.
# `make bench` measures the game engine in an optimised build of its own.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The sanitizer build runs the tests of the Qt shell too; OFF leaves them out.
ASAN_APP ?= ON
FUZZ_SECONDS ?= 60
SOAK_SECONDS ?= 1800
PLAY_SECONDS ?= 60
RUNS ?= 15
# The package builds at most two jobs at once, as Debian's own builders do.
PACKAGE_JOBS ?= 2
WINDOWS_BUILD ?= build-windows
# The browser's site (`make web`) and the port `make serve` serves it on.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# Qt 6 built for 64-bit Windows with MinGW-w64 (see docs/development.md, "Windows"); the
# one beside the clone when there is one.
QT_MINGW_PREFIX ?= $(wildcard $(abspath ../shared/qt6-mingw))
# Where `make qt-mingw` builds one: the prefix, and its sources and build
# beside it.
QT_MINGW_OUT ?= build-qt-mingw/qt6-mingw
# What the Windows targets do when the Qt for MinGW is not of the host's Qt
# version (the cross build runs the host's moc, rcc and uic on it): stop, or
# skip (as `make test` does: CI's prefix stays what it is while the host's
# Qt moves on).
QT_MINGW_MISMATCH ?= stop

.PHONY: all deps build run test test-asan web serve test-web web-figures test-windows windows windows-sources qt-mingw windows-qt-check package package-check reproducible-check chroot-check other-release-check screenshots fuzz bench figures soak clean

all: build

deps:
	@scripts/install-deps.sh

# Each build is a preset of CMakePresets.json, in a folder of the Makefile's
# choosing.
build: deps
	cmake --preset default -B $(BUILD) $(CMAKE_FLAGS) > /dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/tarvol

# The inner loop, after every change: the format check and every test that
# needs no display, window manager, compositor, screen reader, package,
# chroot, Wine or browser (all but those labelled e2e; the Qt tests among
# them run offscreen). Seconds once the build is up to date; `make test`
# runs these and everything else.
.PHONY: check
check: build
	scripts/format-check.sh
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE e2e

# The whole suite, then the whole suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (one build after the other: two at once would
# overload a small machine).
#
# The end-to-end tests drive real X servers, window managers and compositors
# on a machine that may be busy with other work: one that fails is run once
# more and fails the run only if it fails again (the first failure, with its
# diagnosis, stays in the log). The same holds for the Qt tests of the
# sanitizer build, which run on real timers ten times slower.
RETRY ?= --repeat until-pass:2
test: build
	scripts/format-check.sh
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE e2e
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L e2e $(RETRY)
	@$(MAKE) --no-print-directory package-check reproducible-check chroot-check QT_MINGW_MISMATCH=skip
	@$(MAKE) --no-print-directory test-windows QT_MINGW_MISMATCH=skip
	@$(MAKE) --no-print-directory test-web
	@$(MAKE) --no-print-directory other-release-check
	@$(MAKE) --no-print-directory test-asan

# The browser's game: game/ and render/ compiled to WebAssembly by Debian's
# emscripten with the page around them, laid out in $(WEB_BUILD)/site (any
# static host serves it as it is; docs/web.md).
web: deps
	web/build/build.sh $(WEB_BUILD) $(JOBS)

# The site on this machine's own address, port WEB_PORT; Ctrl+C stops it.
serve: web
	web/build/serve.py $(WEB_BUILD)/site $(WEB_PORT)

# The site played in each engine from Debian's packages, Chromium, Firefox
# ESR and WebKitGTK (docs/web.md): pixels against the desktop's, mouse, keys
# and touch, a phone held upright, a whole game, the About window, the
# accessibility tree, offline play, and not one console message;
# then the site over its life in Chromium: a new version deployed, the
# first visit's fetches, a page that cannot start, the host's headers.
test-web: web
	tests/web/web_test.py $(WEB_BUILD)/site
	tests/web/update_test.py $(WEB_BUILD)/site

# The browser's figures in headless Chromium: what the first playable view
# transfers, its time against a bare page with one canvas, idle work.
web-figures: web
	scripts/figures/web.py $(WEB_BUILD)/site $(RUNS)

# The Debian package, built by dpkg-buildpackage from debian/ as Debian builds
# it: $(BUILD)/tarvol_*.deb and $(BUILD)/tarvol-dbgsym_*.deb, from a copy of
# the tracked files in $(BUILD)/deb. It installs only the package's
# Build-Depends.
package:
	@scripts/package/install-build-deps.sh
	JOBS=$(PACKAGE_JOBS) scripts/package/build.sh $(BUILD)

# The package checked by lintian and the distribution's validators, then
# unpacked and started through its desktop entry and by its autopkgtest in a
# private Xvfb.
package-check: build package
	scripts/package/check.sh $(BUILD)

# The source package built in a clean bookworm chroot made by debootstrap
# (kept in $(BUILD)/chroot), with only its Build-Depends and the network off,
# then again with the nocheck profile; the result installed and purged by
# piuparts and tested by its autopkgtests, each in a fresh chroot.
chroot-check: package
	scripts/package/chroot-check.sh $(BUILD)

# The other supported Debian release (Debian 13 on a Debian 12 machine,
# Debian 12 on a Debian 13 one) in a clean chroot made by debootstrap from
# this machine's archive (kept in $(BUILD)/release): the README's set-up
# there with the network, then offline, in a network namespace of its own,
# the format check, the build, the unit, offscreen and end-to-end tests,
# the package checked by that release's lintian, installed and started, the
# browser's tests, and the Windows build's UI Automation test under that
# release's Wine when there is a Windows build.
other-release-check:
	WINDOWS_BUILD=$(WINDOWS_BUILD) scripts/environments/other-release-check.sh $(BUILD)

# The game's pictures in docs/screenshots (README, AppStream data), taken
# from the real program in a private Xvfb under a stopped clock. A test in
# `make test` fails when they no longer match what the program draws.
screenshots: build
	scripts/environments/with-xvfb.sh scripts/screenshots.py $(BUILD)/app/tarvol docs/screenshots

# The package built a second time from another copy in another folder, under
# another umask, time zone and locale, and compared with the first bit for bit;
# then, where a Qt for MinGW is found, the Windows zip built twice so.
reproducible-check: windows-qt-check package
	JOBS=$(PACKAGE_JOBS) QT_MINGW_MISMATCH=$(QT_MINGW_MISMATCH) scripts/package/reproducible-check.sh $(BUILD) $(QT_MINGW_PREFIX)

# Leaks are checked in the tests labelled lsan, whose code is all ours. Qt
# and the system libraries under it keep caches to the end of the process,
# which LeakSanitizer would report, so the other tests run without it. The
# long game under Orca is left out here: its code is the short game's, and
# the events a whole game sends are counted by an offscreen test that runs
# here too; it would add four minutes of waiting on the game's animations.
test-asan: deps
	cmake --preset asan -B $(ASAN_BUILD) -DTARVOL_APP=$(ASAN_APP) $(CMAKE_FLAGS) > /dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L lsan
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE lsan --no-tests=ignore \
	  -E ALongLostGameHeardToItsEndThroughOrca $(RETRY)

# Fuzzes the game with random event streams for FUZZ_SECONDS. It starts from
# a copy of fuzz/corpus/ in $(FUZZ_BUILD)/corpus, which keeps what it learns
# between runs; fuzz/corpus/ itself only changes by hand. A finding is
# written to $(FUZZ_BUILD)/findings/ and replays with
# `$(BUILD)/fuzz/event_replay FILE`.
fuzz: deps
	cmake --preset fuzz -B $(FUZZ_BUILD) $(CMAKE_FLAGS) > /dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target event_fuzzer
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	cp fuzz/corpus/* $(FUZZ_BUILD)/corpus/
	$(FUZZ_BUILD)/fuzz/event_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 \
	  -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/findings/ $(FUZZ_BUILD)/corpus

bench: deps
	cmake --preset bench -B $(BENCH_BUILD) > /dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target game_bench
	$(BENCH_BUILD)/bench/game_bench

# Whole-process figures against a bare Qt window, in a private Xvfb: start-up
# time and memory, the timers' rhythm, what a tick repaints, idle CPU; the
# start-up and memory again under openbox, and with both as Wayland clients
# of a private weston and of a private sway. All of it twice: on every core,
# then the whole run (X server, window manager, browser and programs alike)
# pinned to the two cores of PINNED_CPUS, as on a small machine, where what
# the program waits for competes with its own work.
PINNED_CPUS ?= $(shell [ "$$(nproc)" -ge 4 ] && echo 2,3 || echo 0,1)
figures: windows-qt-check build
	@echo "On every core ($$(nproc)):"
	@$(MAKE) --no-print-directory figures-run
	@echo "Pinned to two cores ($(PINNED_CPUS)):"
	taskset -c $(PINNED_CPUS) $(MAKE) --no-print-directory figures-run

.PHONY: figures-run
figures-run:
	@$(MAKE) --no-print-directory web-figures
	scripts/environments/with-xvfb.sh scripts/figures/figures.sh $(BUILD) $(RUNS) $(PLAY_SECONDS)
	@echo "Under openbox:"
	scripts/environments/with-xvfb.sh scripts/environments/with-openbox.sh scripts/figures/figures.sh $(BUILD) $(RUNS) 0
	scripts/environments/with-xvfb.sh scripts/environments/with-weston.sh scripts/figures/wayland.sh $(BUILD) $(RUNS)
	scripts/environments/with-xvfb.sh scripts/environments/with-sway.sh scripts/figures/wayland.sh $(BUILD) $(RUNS) sway
	@if [ -f "$(QT_MINGW_PREFIX)/mingw.cmake" ]; then \
	  $(MAKE) --no-print-directory windows && \
	  scripts/environments/with-xvfb.sh scripts/figures/windows.sh $(BUILD) $(WINDOWS_BUILD) $(RUNS); \
	else \
	  echo "Skipping the Windows figures: no Qt for MinGW in QT_MINGW_PREFIX=\"$(QT_MINGW_PREFIX)\" (by default ../shared/qt6-mingw, when it exists)"; \
	fi

# The real program under random moves, clicks, keys (Tab moves the focus)
# and menu commands for SOAK_SECONDS; reports crashes and memory at the start
# and the end.
soak: build
	scripts/environments/with-xvfb.sh $(BUILD)/bench/window/x_probe soak $(SOAK_SECONDS) $(BUILD)/app/tarvol

# The game cross-compiled for 64-bit Windows against the Qt for MinGW in
# QT_MINGW_PREFIX: $(WINDOWS_BUILD)/Tarvol/ holds tarvol.exe with everything
# it needs, and $(WINDOWS_BUILD)/Tarvol-1.0-windows-x64.zip is that folder.
# The tools that the build runs come from the native build in $(BUILD).
windows: windows-qt-check deps
	@test -f "$(QT_MINGW_PREFIX)/mingw.cmake" || \
	  { echo "No Qt for MinGW: set QT_MINGW_PREFIX to one (see docs/development.md, \"Windows\")" >&2; exit 1; }
	@scripts/windows/qt-mingw/same-qt.sh "$(QT_MINGW_PREFIX)"
	cmake --preset default -B $(BUILD) $(CMAKE_FLAGS) > /dev/null
	cmake --build $(BUILD) -j $(JOBS) --target icon_ico
	QT_MINGW_PREFIX=$(abspath $(QT_MINGW_PREFIX)) cmake --preset windows -B $(WINDOWS_BUILD) \
	  -DTARVOL_HOST_BUILD=$(abspath $(BUILD)) > /dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cmake --build $(WINDOWS_BUILD) --target tarvol_zip

# The corresponding sources of the copyleft code in the zip, to publish beside
# it: $(WINDOWS_BUILD)/Tarvol-1.0-windows-x64-sources.tar (Debian's source
# packages of the versions LICENSES/SOURCES.txt names; about 140 MB, fetched
# with apt-get source).
windows-sources: windows
	scripts/windows/sources.sh $(WINDOWS_BUILD) $(QT_MINGW_PREFIX)

# The Qt for MinGW itself, from Debian's own qt6-base and libjpeg-turbo
# sources, into QT_MINGW_OUT (about an hour on 2 cores); then
# `make windows QT_MINGW_PREFIX=$(QT_MINGW_OUT)`.
qt-mingw: deps
	JOBS=$(PACKAGE_JOBS) scripts/windows/qt-mingw/build.sh $(QT_MINGW_OUT) $(dir $(QT_MINGW_OUT))work

# Stops before anything is built where the Qt for MinGW is not of the host's
# Qt version (unless QT_MINGW_MISMATCH=skip, when the targets say they skip).
windows-qt-check:
	@if [ -f "$(QT_MINGW_PREFIX)/mingw.cmake" ] && [ "$(QT_MINGW_MISMATCH)" != skip ]; then \
	  scripts/windows/qt-mingw/same-qt.sh "$(QT_MINGW_PREFIX)"; \
	fi

# The Windows build's tests under Wine: its unit tests as Windows programs and
# the real tarvol.exe in a private Xvfb, with the end-to-end tests' one retry
# (Wine's own start of a probe can fail on a busy machine). Skipped where no Qt for MinGW is
# found; stopped at once, or skipped with QT_MINGW_MISMATCH=skip, where it is
# not of the host's Qt version.
test-windows: windows-qt-check build
	@if [ -f "$(QT_MINGW_PREFIX)/mingw.cmake" ]; then \
	  scripts/windows/qt-mingw/same-qt.sh "$(QT_MINGW_PREFIX)" || { status=$$?; \
	    [ $$status -eq 1 ] && [ "$(QT_MINGW_MISMATCH)" = skip ] || exit $$status; \
	    echo "Skipping the Windows tests: the Qt for MinGW is not of the host's Qt version (above)"; exit 0; }; \
	  $(MAKE) --no-print-directory windows && \
	  ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS) $(RETRY); \
	else \
	  echo "Skipping the Windows tests: no Qt for MinGW in QT_MINGW_PREFIX=\"$(QT_MINGW_PREFIX)\" (by default ../shared/qt6-mingw, when it exists)"; \
	fi

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD)
