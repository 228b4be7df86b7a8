# The README's commands. Every target installs what it is missing first, and no
# more than it needs: the program alone needs neither test framework.
MAKEFLAGS += --no-print-directory
BUILD_DIR := build
JOBS := $(shell nproc)
CONFIGURE := cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo --log-level=WARNING

.PHONY: all build run unit test test-build bench clean check-asan check-tsan check-rtsan check-fuzz

all: build

build:
	@scripts/install-deps build
	@$(CONFIGURE)
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target fmsynth

run: build
	bin/fmsynth

# Every test, one stage after the other: the ordinary build's tests, then each
# checking build's.
test: test-build check-asan check-tsan check-rtsan check-fuzz
.NOTPARALLEL:

# The quick loop while developing: every unit test, in parallel (seconds).
unit:
	@scripts/install-deps test
	@$(CONFIGURE) -DFMSYNTH_TESTS=ON
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) -L unit -j $(JOBS) --output-on-failure

# The unit tests, then the end-to-end tests one at a time.
test-build: unit
	ctest --test-dir $(BUILD_DIR) -L e2e --output-on-failure

bench:
	@scripts/install-deps bench
	@$(CONFIGURE) -DFMSYNTH_BENCH=ON
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target fmsynth_bench
	$(BUILD_DIR)/bench/fmsynth_bench

clean:
	rm -rf $(BUILD_DIR) bin build-asan build-tsan build-rtsan build-fuzz

# Checking builds ------------------------------------------------------------------
# Each lives in build-<name>/ with its program in build-<name>/bin/, and is built
# only as far as its check needs. Any sanitizer report fails the check.

comma := ,
# $(call configure,folder,compiler,sanitizers[,more cmake arguments])
configure = cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=RelWithDebInfo --log-level=WARNING \
	-DCMAKE_CXX_COMPILER=$(2) -DFMSYNTH_SANITIZE=$(3) -DFMSYNTH_BIN_DIR=$(CURDIR)/$(1)/bin -DFMSYNTH_TESTS=ON $(4)
# The clang builds must stay free of warnings, -Wfunction-effects included.
CLANG := clang++-22
NO_WARNINGS := -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
SESSION := python3 tests/e2e/checked_session.py

# AddressSanitizer with leak checking and UndefinedBehaviorSanitizer (g++), over
# every unit test. Reports go to files, since some tests capture standard error.
# Mesa's software GL driver is preloaded so that it stays mapped to the end:
# glfwTerminate unloads it otherwise, and what it still holds then looks leaked.
# Looked up when the check runs: on a new machine the install step brings it.
ASAN_REPORTS := $(CURDIR)/build-asan/reports
MESA_DRIVER := /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
check-asan:
	@scripts/install-deps test
	@$(call configure,build-asan,g++,address$(comma)undefined)
	@cmake --build build-asan -j $(JOBS) --target unit_tests
	@rm -rf $(ASAN_REPORTS) && mkdir -p $(ASAN_REPORTS)
	@status=0; \
	ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0:log_path=$(ASAN_REPORTS)/asan \
	UBSAN_OPTIONS=print_stacktrace=1:log_path=$(ASAN_REPORTS)/ubsan LD_PRELOAD=$$(ls $(MESA_DRIVER) 2>/dev/null) \
	  ctest --test-dir build-asan -L unit -j $(JOBS) --output-on-failure || status=1; \
	cat $(ASAN_REPORTS)/* 2>/dev/null && status=1; exit $$status

# ThreadSanitizer (g++) over one scripted session of the real program; only the
# system's graphics and sound libraries are suppressed.
check-tsan:
	@scripts/install-deps test
	@$(call configure,build-tsan,g++,thread)
	@cmake --build build-tsan -j $(JOBS) --target fmsynth
	FMSYNTH_BIN=$(CURDIR)/build-tsan/bin/fmsynth \
	TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/sanitize/tsan.supp" $(SESSION)

# RealtimeSanitizer (clang): no function marked FMSYNTH_NONBLOCKING may allocate,
# lock or block, in the audio callback's unit tests and in the scripted session.
check-rtsan:
	@scripts/install-deps test
	@$(call configure,build-rtsan,$(CLANG),realtime,$(NO_WARNINGS))
	@cmake --build build-rtsan -j $(JOBS) --target fmsynth app_voice_test app_realtime_test
	build-rtsan/tests/app_voice_test
	build-rtsan/tests/app_realtime_test
	FMSYNTH_BIN=$(CURDIR)/build-rtsan/bin/fmsynth $(SESSION)

# libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer (clang) on the
# settings file, for FUZZ_SECONDS from a copy of the corpus in a scratch folder
# (in memory where /dev/shm is), so that new inputs stay out of the tree. An
# input that fails is kept in build-fuzz/.
FUZZ_SECONDS := 60
check-fuzz:
	@scripts/install-deps test
	@$(call configure,build-fuzz,$(CLANG),fuzzer-no-link$(comma)address$(comma)undefined,$(NO_WARNINGS))
	@cmake --build build-fuzz -j $(JOBS) --target settings_fuzz
	@scratch=$$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d) && cp -r tests/fuzz/corpus $$scratch/ && \
	TMPDIR=$$scratch build-fuzz/tests/fuzz/settings_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	  -dict=tests/fuzz/settings.dict -artifact_prefix=$(CURDIR)/build-fuzz/ -print_final_stats=1 \
	  $$scratch/corpus; \
	status=$$?; rm -rf $$scratch; exit $$status
