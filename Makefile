# Two commands do all the set-up: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test asan deps build check-levels format clean

deps:
	@bash scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	@bash scripts/run-game $(ARGS)

test: build
	@ctest --preset release -j $(JOBS)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

check-levels: build
	@build/release/bin/stacksiege-levels check

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
