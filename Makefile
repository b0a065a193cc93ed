# Two commands do all the set-up: `make run` and `make test`.
# JOBS: parallel compile and test jobs (default: every core). WERROR=ON: warnings are errors.
JOBS ?= $(shell nproc)
WERROR ?= OFF
ARGS ?=
export JOBS WERROR

.PHONY: run test asan deps build check-levels format clean

deps:
	@bash scripts/install-deps

# Only the two executables: the game and the level tool.
build: deps
	@bash scripts/build release stacksiege stacksiege-levels

run: build
	@bash scripts/run-game $(ARGS)

# Everything (tests and benchmarks too), then the tests.
test: deps
	@bash scripts/build release
	@bash scripts/run-tests release

asan: deps
	@bash scripts/build asan
	@bash scripts/run-tests asan

check-levels: build
	@build/release/bin/stacksiege-levels check

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
