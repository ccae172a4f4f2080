# Thin wrapper over CMake: play, test, bench.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: setup build build-asan build-fuzz play test test-main test-asan fuzz soak bench store-kills clean

setup:
	@bash scripts/setup

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@$(MAIN_NICE) cmake --build $(BUILD) -j$(JOBS)

build-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSURGERY_SANITIZE=ON -DSURGERY_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)

# The parsers under libFuzzer (clang, ASan, UBSan): FUZZ_SECONDS each, JOBS at once.
build-fuzz:
	@bash scripts/setup fuzz
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DSURGERY_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS)

fuzz: build-fuzz
	@bash scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS) $(FUZZ_TARGETS)

play: build
	@bash scripts/play $(BUILD)

# Given the whole machine (JOBS its core count, the default), both builds
# compile at once and each one's tests start as soon as it is built; the
# sanitizer build, the longer one with the longest tests, goes first, and the
# normal build fills the cores those tests leave idle. Given fewer jobs, one
# build after the other, so JOBS stays the cap.
test:
ifeq ($(JOBS),$(shell nproc))
	@$(MAKE) --no-print-directory -j2 --output-sync=target test-asan test-main MAIN_NICE="nice -n 10"
else
	@$(MAKE) --no-print-directory test-main test-asan
endif

test-main: build
	@$(MAIN_NICE) ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) --timeout 600

# Any sanitizer report aborts the test that made it, which fails the run.
# Without intercept_tls_get_addr=0 the leak checker itself crashes at exit now
# and then, on the thread-local blocks of the GL driver it loads ("Tracer caught
# signal 11"), depending only on where the program and its folders lie.
test-asan: build-asan
	@ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS) --timeout 900

# The store killed with SIGKILL at 1,000 random moments (`make test` kills it 60 times).
store-kills: build
	@SURGERY_STORE_KILLS=1000 $(BUILD)/tests/engine_tests --gtest_filter='StoreKilled.*'

# 1,000,000 monkey events over every screen and level under the sanitizers.
soak: build-asan
	@bash scripts/soak $(ASAN_BUILD) $(JOBS)

bench: build
	@bash scripts/bench $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
