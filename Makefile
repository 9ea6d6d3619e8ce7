# The two commands a player or a developer needs: `make run` and `make test`.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60

.PHONY: all deps build run test fuzz clean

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

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
