# The two commands a player or a developer needs: `make run` and `make test`.
# `make bench` measures the game engine in an optimised build of its own.
BUILD ?= build
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/tarvol

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTARVOL_BENCH=ON -DTARVOL_APP=OFF -DTARVOL_TESTS=OFF > /dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target game_bench
	$(BENCH_BUILD)/bench/game_bench

clean:
	rm -rf $(BUILD) $(BENCH_BUILD)
