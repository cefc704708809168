# Two entry points: `make run` sets up, builds and starts Fennow;
# `make test` sets up, builds and runs the whole test suite.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: deps configure build run studio test bench clean

deps:
	@./scripts/install-deps.sh

configure: deps
	@# Always re-run: folders join the build when they appear, which the
	@# generated build files cannot notice on their own.
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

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
	@for b in build-release/bin/bench_*; do echo "== $$b"; QT_QPA_PLATFORM=offscreen taskset -c 0 $$b; done

clean:
	rm -rf $(BUILD_DIR) build-release
