# Two entry points: `make run` sets up, builds and starts Fennow;
# `make test` sets up, builds and runs the whole test suite.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# `make fuzz`: how long, and on how many cores.
FUZZ_SECONDS ?= 300
FUZZ_JOBS ?= $(shell nproc)
# `make soak`: how many times the saving process is killed.
SOAK_KILLS ?= 1000

.PHONY: deps configure build run studio test bench fuzz soak clean

deps:
	@./scripts/install-deps.sh

configure: deps
	@# Always re-run: folders join the build when they appear, which the
	@# generated build files cannot notice on their own.
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		-DTOVRIN_FUZZ_JOBS=$(JOBS) >/dev/null

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/fennow

# The animation studio's developer window: every studio page to play, pause and replay.
studio: build
	$(BUILD_DIR)/bin/fennow-studio

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench:
	@./scripts/install-deps.sh --bench
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release -j $(JOBS)
	@# The shell's and the Home window's benches draw on a real X server: each
	@# gets an Xvfb of its own.
	@for b in build-release/bin/bench_*; do echo "== $$b"; \
	  if [ "$$(basename $$b)" = bench_shell ] || [ "$$(basename $$b)" = bench_home ] || \
	     [ "$$(basename $$b)" = bench_home_parts ]; then \
	    xvfb-run -a -s "-screen 0 1280x800x24" taskset -c 0 $$b; \
	  else \
	    QT_QPA_PLATFORM=offscreen taskset -c 0 $$b; \
	  fi; \
	done

# Fuzzes the saved household (clang, sanitizers) for FUZZ_SECONDS on FUZZ_JOBS
# cores; the corpus grows in $(BUILD_DIR)/fuzz-run and findings are listed.
fuzz: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target fuzz_household
	tests/fuzz/run-fuzz.sh $(BUILD_DIR)/fuzz/fuzz_household $(FUZZ_SECONDS) $(FUZZ_JOBS) \
		$(BUILD_DIR)/fuzz-run tests/fuzz/corpus tests/fuzz/regressions

# Kills a process that keeps saving the household SOAK_KILLS times and checks
# what a new store reads after each kill.
soak: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target soak_household
	$(BUILD_DIR)/bin/soak_household $(SOAK_KILLS)

clean:
	rm -rf $(BUILD_DIR) build-release
