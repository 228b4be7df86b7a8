# The README's commands. Every target installs what is missing first.
MAKEFLAGS += --no-print-directory
BUILD_DIR := build
JOBS := $(shell nproc)

.PHONY: all deps build run test bench clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo --log-level=WARNING
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@test -x bin/fmsynth || { echo "bin/fmsynth is not built yet"; exit 1; }
	bin/fmsynth

# Unit tests in parallel, then the end-to-end tests one at a time.
test: build
	ctest --test-dir $(BUILD_DIR) -L unit -j $(JOBS) --output-on-failure
	ctest --test-dir $(BUILD_DIR) -L e2e --output-on-failure

bench: build
	$(BUILD_DIR)/bench/fmsynth_bench

clean:
	rm -rf $(BUILD_DIR) bin
