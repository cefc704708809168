# Two entry points: `make run` sets up, builds and starts Fennow;
# `make test` sets up, builds and runs the whole test suite.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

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

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench:
	@./scripts/install-deps.sh --bench
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release -j $(JOBS)
	@# The shell's bench draws on a real X server: it gets an Xvfb of its own.
	@for b in build-release/bin/bench_*; do echo "== $$b"; \
	  if [ "$$(basename $$b)" = bench_shell ]; then \
	    xvfb-run -a -s "-screen 0 1280x800x24" taskset -c 0 $$b; \
	  else \
	    QT_QPA_PLATFORM=offscreen taskset -c 0 $$b; \
	  fi; \
	done

clean:
	rm -rf $(BUILD_DIR) build-release
