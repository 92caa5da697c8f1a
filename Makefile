# Contrava: the two everyday commands are `make run` and `make test`.
SHELL := /bin/bash
NPROC := $(shell nproc 2>/dev/null || echo 2)
JOBS ?= $(NPROC)
ARGS ?=

TEST_BUILD := build
RELEASE_TEST_BUILD := build-reltest
RUN_BUILD := build-release
CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
export CCACHE_MAXSIZE ?= 10G

.PHONY: deps run test test-release bench e2e fuzz configure-test configure-test-release configure-release configure-fuzz clean format

deps:
	@bash scripts/install-deps

configure-test: deps
	@cmake -S . -B $(TEST_BUILD) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug \
	  -DCONTRAVA_SANITIZE=ON -DCONTRAVA_BUILD_TESTS=ON -DCONTRAVA_BUILD_BENCH=OFF >/dev/null

configure-release: deps
	@cmake -S . -B $(RUN_BUILD) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release \
	  -DCONTRAVA_SANITIZE=OFF -DCONTRAVA_BUILD_TESTS=OFF -DCONTRAVA_BUILD_BENCH=ON >/dev/null

test: configure-test
	@cmake --build $(TEST_BUILD) -j $(JOBS)
	@cd $(TEST_BUILD) && ctest --output-on-failure --timeout 120 -j $(JOBS)

# The same tests in the build a packager makes: optimised, no sanitizers.
configure-test-release: deps
	@cmake -S . -B $(RELEASE_TEST_BUILD) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release \
	  -DCONTRAVA_SANITIZE=OFF -DCONTRAVA_BUILD_TESTS=ON -DCONTRAVA_BUILD_BENCH=OFF >/dev/null

test-release: configure-test-release
	@cmake --build $(RELEASE_TEST_BUILD) -j $(JOBS)
	@cd $(RELEASE_TEST_BUILD) && ctest --output-on-failure --timeout 120 -j $(JOBS)

run: configure-release
	@cmake --build $(RUN_BUILD) -j $(JOBS)
	@if [ -x $(RUN_BUILD)/bin/Contrava ]; then \
	  exec $(RUN_BUILD)/bin/Contrava $(ARGS); \
	else \
	  echo "make run: the Contrava program is not built yet (only its libraries exist so far)." >&2; \
	  exit 1; \
	fi

bench: configure-release
	@cmake --build $(RUN_BUILD) -j $(JOBS) --target benches
	@failed=""; for b in $(RUN_BUILD)/bin/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; "$$b" $(ARGS) || failed="$$failed $$(basename $$b)"; done; \
	if [ -n "$$failed" ]; then echo "make bench: these benchmarks did not run to the end:$$failed" >&2; exit 1; fi

# End-to-end roads: the real program under a virtual display, driven by xdotool, screenshots in
# $(RUN_BUILD)/e2e-shots. Each scripts/e2e/*.sh is one road, on an X server of its own.
E2E_SCREEN := 1920x1200x24
e2e: configure-release
	@cmake --build $(RUN_BUILD) -j $(JOBS)
	@mkdir -p $(RUN_BUILD)/e2e-shots
	@failed=""; for s in scripts/e2e/*.sh; do \
	  echo "== $$s"; \
	  CONTRAVA_BIN=$(CURDIR)/$(RUN_BUILD)/bin/Contrava E2E_SHOTS=$(CURDIR)/$(RUN_BUILD)/e2e-shots \
	    sh cmake/run-on-own-display.sh $(E2E_SCREEN) bash "$$s" || failed="$$failed $$s"; \
	done; \
	if [ -n "$$failed" ]; then echo "make e2e: these roads failed:$$failed" >&2; exit 1; fi

# Fuzzing: one libFuzzer program per reader of outside input (tests/fuzz), clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of its own. `make fuzz FUZZ_SECONDS=600` runs each for ten
# minutes, FUZZ_JOBS at a time; FUZZ_TARGETS picks some. Faults land in build-fuzz/fuzz/findings/<target>.
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 2
FUZZ_TARGETS ?= dxf_text dxf_binary dwg_output pdf_import pdf_engine project compare_log check_info shx image
configure-fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug \
	  -DCONTRAVA_FUZZ=ON -DCONTRAVA_SANITIZE=OFF -DCONTRAVA_BUILD_TESTS=OFF -DCONTRAVA_BUILD_BENCH=OFF >/dev/null

fuzz: configure-fuzz
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@bash scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(TEST_BUILD) $(RELEASE_TEST_BUILD) $(RUN_BUILD) $(FUZZ_BUILD)
