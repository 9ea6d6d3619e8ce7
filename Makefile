# The two commands a player or a developer needs: `make run` and `make test`.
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

.PHONY: all deps build run test test-asan package package-check fuzz bench figures soak clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/tarvol

# The whole suite, then the whole suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (one build after the other: two at once would
# overload a small machine).
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory package-check
	@$(MAKE) --no-print-directory test-asan

# The Debian package of what `cmake --install` installs: $(BUILD)/tarvol_*.deb.
package: build
	rm -f $(BUILD)/tarvol_*.deb
	cd $(BUILD) && cpack -G DEB > /dev/null
	@ls $(BUILD)/tarvol_*.deb

# The package checked by lintian and the distribution's validators, then
# unpacked and started through its desktop entry in a private Xvfb.
package-check: package
	scripts/check-package.sh $(BUILD)

# Leaks are checked in the tests labelled lsan, whose code is all ours. Qt
# and the system libraries under it keep caches to the end of the process,
# which LeakSanitizer would report, so the other tests run without it.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DTARVOL_SANITIZE=ON -DTARVOL_APP=$(ASAN_APP) $(CMAKE_FLAGS) > /dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L lsan
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE lsan --no-tests=ignore

# Fuzzes the game with random event streams for FUZZ_SECONDS. It starts from
# a copy of fuzz/corpus/ in $(FUZZ_BUILD)/corpus, which keeps what it learns
# between runs; fuzz/corpus/ itself only changes by hand. A finding is
# written to $(FUZZ_BUILD)/findings/ and replays with
# `$(BUILD)/fuzz/event_replay FILE`.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DTARVOL_FUZZ=ON -DTARVOL_SANITIZE=ON -DTARVOL_APP=OFF $(CMAKE_FLAGS) > /dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target event_fuzzer
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	cp fuzz/corpus/* $(FUZZ_BUILD)/corpus/
	$(FUZZ_BUILD)/fuzz/event_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 \
	  -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/findings/ $(FUZZ_BUILD)/corpus

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTARVOL_BENCH=ON -DTARVOL_APP=OFF -DTARVOL_TESTS=OFF > /dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target game_bench
	$(BENCH_BUILD)/bench/game_bench

# Whole-process figures against a bare Qt window, in a private Xvfb: start-up
# time and memory, the timers' rhythm, what a tick repaints, idle CPU; then
# start-up and memory again with both as Wayland clients of a private weston.
figures: build
	scripts/with-xvfb.sh scripts/figures.sh $(BUILD) $(RUNS) $(PLAY_SECONDS)
	scripts/with-xvfb.sh scripts/with-weston.sh scripts/wayland-figures.sh $(BUILD) $(RUNS)

# The real program under random moves, clicks and menu commands for
# SOAK_SECONDS; reports crashes and memory at the start and the end.
soak: build
	scripts/with-xvfb.sh $(BUILD)/bench/window/x_probe soak $(SOAK_SECONDS) $(BUILD)/app/tarvol

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
