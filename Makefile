# Lumicord: `make run` starts the program, `make test` runs every test, `make bench` the benchmarks,
# `make fuzz` the fuzz targets (FUZZ_SECONDS each, default 60; own build folder build-fuzz).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench fuzz clean test-asan

all: build

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/lumicord

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@set -e; for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; "$$b"; done

fuzz:
	FUZZ_SECONDS=$(or $(FUZZ_SECONDS),60) JOBS=$(JOBS) bash fuzz/run.sh

clean:
	rm -rf $(BUILD_DIR)

# `make test-asan`: every test, program and helper built with AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc) in a build folder of its own. The sanitizer options,
# suppression files and longer timeouts are set on the tests themselves (tests/CMakeLists.txt).
ASAN_BUILD_DIR ?= build-asan
ASAN_JOBS ?= 3

test-asan:
	bash scripts/install-deps.sh --sanitizers
	cmake -S . -B $(ASAN_BUILD_DIR) -G Ninja -DLUMICORD_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD_DIR) -j $(ASAN_JOBS)
	cd $(ASAN_BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(ASAN_JOBS)
