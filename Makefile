# Two commands do all the set-up: `make run` and `make test`.
# JOBS: parallel compile and test jobs (default: every core). WERROR=ON: warnings are errors.
JOBS ?= $(shell nproc)
WERROR ?= OFF
ARGS ?=
export JOBS WERROR

PORT ?= 8000
# Emscripten's optimiser loads acorn from Debian's node modules, which a node installed from
# elsewhere does not look in.
WEB_ENV = MAKEFLAGS= NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

.PHONY: run test asan soak fuzz deps web-deps test-deps build check-levels lint format clean web \
	serve-web test-web

# What building and running the game needs, and no more: a player's `make run` installs no
# test library, browser or second compiler.
deps:
	@bash scripts/install-deps game

# The game's packages and Emscripten, for the browser build.
web-deps:
	@bash scripts/install-deps web

# Everything the tests, benchmarks, lint, fuzzing and the browser tests need.
test-deps:
	@bash scripts/install-deps all

# Only the two executables: the game and the level tool.
build: deps
	@bash scripts/build release stacksiege stacksiege-levels

run: build
	@bash scripts/run-game $(ARGS)

# Everything (tests and benchmarks too), then the tests; then the browser game and its tests,
# which run here once (`make asan` does not repeat them).
test: test-deps
	@bash scripts/build release
	@bash scripts/run-tests release
	@$(MAKE) --no-print-directory web
	@$(MAKE) --no-print-directory test-web

# The browser game, into build/web (the page, its WebAssembly, fonts and content).
web: web-deps
	@$(WEB_ENV) bash scripts/build web

# Serves build/web on 127.0.0.1 for a look in a browser (PORT=8000 by default).
serve-web: web
	@node web/serve.js build/web $(PORT)

# The browser tests alone, on the last build of the page.
test-web: test-deps
	@node web/tests/run-tests.js

asan: test-deps
	@bash scripts/build asan
	@bash scripts/run-tests asan

# Autoplay under the sanitizers for FRAMES frames with each advertisement mode: levels played,
# peak memory and any sanitizer line.
FRAMES ?= 36000
soak: test-deps
	@bash scripts/soak $(FRAMES)

# The libFuzzer targets (fuzz/), each for FUZZ_SECONDS seconds, seeded from content/ and
# tests/fixtures/; fails on any crash, leak or message of more than one line.
FUZZ_SECONDS ?= 60
fuzz: test-deps
	@bash scripts/fuzz $(FUZZ_SECONDS)

check-levels: build
	@build/release/bin/stacksiege-levels check

# clang-tidy over src/ and tools/ (CI runs it).
lint: test-deps
	@bash scripts/lint

format: test-deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
