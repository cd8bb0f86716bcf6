# The two commands of the README, `make run` and `make test`, and the extra checks.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-release
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS := $(shell nproc)
FUZZ_SECONDS ?= 60
# The fuzzer needs clang; Debian 12 ships clang 14.
FUZZ_CXX ?= clang++-14
GENERATOR = $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# The test builds fail on any compiler warning and check the standard library's preconditions.
STRICT = -DPELLARUNE_WERROR=ON -DPELLARUNE_ASSERTIONS=ON

# The labels of the tests that need more than the build.
include tests/labels.mk

.PHONY: run test check window-test deps-run deps-check deps-deb deps-package deps-web deps-test configure build \
  sanitize fuzz fuzz-solver fuzz-smoke fuzz-coverage bench screenshots deb check-package install clean web web-serve web-test \
  web-screenshots web-bench

# Builds the game alone and starts it.
run: deps-run configure
	cmake --build $(BUILD) -j $(JOBS) --target pellarune
	./$(BUILD)/pellarune

# Every test, the quickest first so that a plain fault shows in seconds: the fast suites, the
# sanitizer build, a minute of fuzzing, the package, the browser version, then the window and
# valgrind tests. One stage after the other, even under make -j.
test: deps-test
	@$(MAKE) --no-print-directory check
	@$(MAKE) --no-print-directory sanitize
	@$(MAKE) --no-print-directory fuzz-smoke
	@$(MAKE) --no-print-directory check-package
	@$(MAKE) --no-print-directory web-test
	@$(MAKE) --no-print-directory window-test

# The fast suites, for the edit-compile-test loop: no window, no valgrind, no fuzzing.
check: build
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS) -LE '$(SLOW_LABELS)'

# The rest of the normal build's suite: the real window and sound under Xvfb, and valgrind.
window-test: deps-test build
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS) -L '$(SLOW_LABELS)'

deps-run:
	@./tools/install-deps run

deps-check:
	@./tools/install-deps check

deps-deb:
	@./tools/install-deps deb

deps-package:
	@./tools/install-deps package

deps-web:
	@./tools/install-deps web

deps-test:
	@./tools/install-deps test

# Configured every time (quick when nothing changed), so a changed option is never skipped.
configure:
	@cmake -S . -B $(BUILD) $(GENERATOR) $(STRICT) >/dev/null

build: deps-check configure
	cmake --build $(BUILD) -j $(JOBS)

# The tests again with AddressSanitizer and UndefinedBehaviorSanitizer, the window tests included.
sanitize: deps-test
	@cmake -S . -B $(ASAN_BUILD) $(GENERATOR) $(STRICT) -DCMAKE_BUILD_TYPE=Debug -DPELLARUNE_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# The fuzzers for FUZZ_SECONDS each: the key fuzzer on the committed seed corpus and the inputs
# made from its solved games, the kept-game fuzzer on kept records; new finds and failing inputs
# stay in the build tree. The solved games are made once by the normal build's solver, without
# the fuzzers' instrumentation (fuzz/CMakeLists.txt).
FUZZ_SOLVER = $(abspath $(BUILD))/fuzz/pellarune_fuzz_solved_games
FUZZ_RUN = -max_total_time=$(FUZZ_SECONDS) -close_fd_mask=2 -timeout=10 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/
# The longest input of each fuzzer. A key input's own keys come after the winning presses of a
# solved game (the thousands a Maxi win takes are not the input's): 4096 bytes are some 2000
# moves, ten for each cell of the Maxi board. (The keeper's limit of 250 000 keys is beyond any
# input; its tests meet it.) A kept record holds a whole game's keys.
FUZZ_KEY_BYTES = 4096
FUZZ_RECORD_BYTES = 65536
fuzz-solver: deps-test configure
	cmake --build $(BUILD) -j $(JOBS) --target pellarune_fuzz_solved_games

fuzz-smoke: fuzz-solver
	@cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) $(STRICT) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPELLARUNE_SANITIZE=ON -DPELLARUNE_FUZZ=ON -DPELLARUNE_TESTS=OFF -DPELLARUNE_FUZZ_SOLVER=$(FUZZ_SOLVER) >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target pellarune_key_fuzzer pellarune_kept_game_fuzzer pellarune_fuzz_seeds
	./$(FUZZ_BUILD)/fuzz/pellarune_fuzz_seeds $(FUZZ_BUILD)/seeds
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/kept-corpus
	./$(FUZZ_BUILD)/fuzz/pellarune_key_fuzzer $(FUZZ_RUN) -max_len=$(FUZZ_KEY_BYTES) -dict=fuzz/keys.dict \
	  $(FUZZ_BUILD)/corpus fuzz/corpus $(FUZZ_BUILD)/seeds/keys
	./$(FUZZ_BUILD)/fuzz/pellarune_kept_game_fuzzer $(FUZZ_RUN) -max_len=$(FUZZ_RECORD_BYTES) \
	  $(FUZZ_BUILD)/kept-corpus $(FUZZ_BUILD)/seeds/kept

fuzz: FUZZ_SECONDS = 600
fuzz: fuzz-smoke

# The lines of the game the fuzzers reach (llvm-cov), after COVERAGE_SECONDS of fuzzing each on
# COVERAGE_WORKERS workers: the figures of docs/performance.md.
COVERAGE_SECONDS ?= 600
COVERAGE_WORKERS ?= 8
fuzz-coverage: fuzz-solver
	PELLARUNE_FUZZ_SOLVER=$(FUZZ_SOLVER) FUZZ_KEY_BYTES=$(FUZZ_KEY_BYTES) FUZZ_RECORD_BYTES=$(FUZZ_RECORD_BYTES) \
	  ./tools/fuzz-coverage $(COVERAGE_SECONDS) $(COVERAGE_WORKERS)

# Speed, memory and sound figures in one table, from a Release build of their own; each row says
# how to measure it again. docs/performance.md keeps a copy.
bench: deps-test
	@cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DPELLARUNE_BENCH=ON \
	  -DPELLARUNE_TESTS=OFF >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/pellarune_bench_table

# The README's pictures, drawn by the game itself.
screenshots: build
	./$(BUILD)/tools/pellarune_screenshots docs

# The Debian package, built by Debian's own tools from a copy of the tree, into build-deb/; it
# runs the fast suite too, unless DEB_BUILD_OPTIONS holds nocheck.
deb: deps-deb
	JOBS=$(JOBS) ./tools/make-deb build-deb

# The package checked by lintian (the .deb, and the source package made from this tree), the
# validators, man and a short run of the unpacked game.
check-package: deps-package deb
	./tools/check-package build-deb

# Installs the game, its desktop entry, icons, AppStream metadata, manual page and documents
# under PREFIX (DESTDIR honoured), from a build of its own.
PREFIX ?= /usr/local
INSTALL_BUILD ?= build-install
install: deps-run
	@cmake -S . -B $(INSTALL_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  -DPELLARUNE_TESTS=OFF >/dev/null
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	cmake --install $(INSTALL_BUILD)

# The browser version: a static site in $(WEB_BUILD)/site. A cross build with emscripten; the
# text font's generator, the icons' tool and the pictures' tool run on the build machine, so
# they are built natively first.
web: deps-web configure
	cmake --build $(BUILD) -j $(JOBS) --target pellarune_fontgen pellarune_icons pellarune_screenshots
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release \
	  -DPELLARUNE_FONTGEN=$(abspath $(BUILD))/tools/pellarune_fontgen \
	  -DPELLARUNE_ICONS=$(abspath $(BUILD))/tools/pellarune_icons \
	  -DPELLARUNE_SCREENSHOTS=$(abspath $(BUILD))/tools/pellarune_screenshots >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# The site served on this machine only, for a player to open.
web-serve: web
	@echo "Pellarune: open http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# The browser test: the built site in the system's headless Chromium, driven by playwright-core
# (pinned in tests/web/package.json, installed into the build tree), against the frames and
# samples that the native pellarune_web_expect works out; and the page's key translation.
$(WEB_BUILD)/js/node_modules/playwright-core/package.json: tests/web/package.json
	mkdir -p $(WEB_BUILD)/js
	cp tests/web/package.json $(WEB_BUILD)/js/
	cd $(WEB_BUILD)/js && npm install --no-audit --no-fund --loglevel=error
	touch $@

web-test: deps-test web $(WEB_BUILD)/js/node_modules/playwright-core/package.json
	cmake --build $(BUILD) -j $(JOBS) --target pellarune_web_expect pellarune_web_unit_tests
	./$(BUILD)/tests/web/pellarune_web_unit_tests --gtest_brief=1
	PELLARUNE_SITE=$(abspath $(WEB_BUILD))/site PELLARUNE_EXPECT=$(abspath $(BUILD))/tests/web/pellarune_web_expect \
	  NODE_PATH=$(abspath $(WEB_BUILD))/js/node_modules node --test tests/web/

# The pictures of the page on a phone in docs/, upright and sideways, in the menu and in a game:
# taken by the browser test that measures the board's size there.
web-screenshots: deps-test web $(WEB_BUILD)/js/node_modules/playwright-core/package.json
	cmake --build $(BUILD) -j $(JOBS) --target pellarune_web_expect
	PELLARUNE_SITE=$(abspath $(WEB_BUILD))/site PELLARUNE_EXPECT=$(abspath $(BUILD))/tests/web/pellarune_web_expect \
	  PELLARUNE_SHOTS=$(abspath docs) NODE_PATH=$(abspath $(WEB_BUILD))/js/node_modules \
	  node --test --test-name-pattern='board fills the screen' tests/web/touch.test.js

# The browser version's figures for docs/performance.md, beside the native window's idle CPU
# measured in the same run.
web-bench: web-test
	@cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DPELLARUNE_BENCH=ON \
	  -DPELLARUNE_TESTS=OFF >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target pellarune_measure_window
	PELLARUNE_SITE=$(abspath $(WEB_BUILD))/site PELLARUNE_EXPECT=$(abspath $(BUILD))/tests/web/pellarune_web_expect \
	  NODE_PATH=$(abspath $(WEB_BUILD))/js/node_modules node bench/web/measure.js
	$(BENCH_BUILD)/bench/pellarune_measure_window menu-cpu demo-start

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-fuzz-coverage $(BENCH_BUILD) $(INSTALL_BUILD) build-deb $(WEB_BUILD)
