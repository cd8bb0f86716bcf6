# The two commands of the README, `make run` and `make test`, and the extra checks.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-release
JOBS := $(shell nproc)
FUZZ_SECONDS ?= 60
GENERATOR = $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: run test deps build sanitize fuzz fuzz-smoke bench screenshots clean

run: build
	./$(BUILD)/pellarune

# Every test: the sanitizer build, a minute of fuzzing, then the normal build's full suite.
test: build sanitize fuzz-smoke
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

deps:
	@./tools/install-deps

build: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) $(GENERATOR)
	cmake --build $(BUILD) -j $(JOBS)

# The tests again with AddressSanitizer and UndefinedBehaviorSanitizer (window tests apart).
sanitize: deps
	@[ -f $(ASAN_BUILD)/CMakeCache.txt ] || cmake -S . -B $(ASAN_BUILD) $(GENERATOR) \
	  -DCMAKE_BUILD_TYPE=Debug -DPELLARUNE_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE window

$(FUZZ_BUILD)/fuzz/pellarune_key_fuzzer: deps
	@[ -f $(FUZZ_BUILD)/CMakeCache.txt ] || CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLARUNE_SANITIZE=ON -DPELLARUNE_FUZZ=ON -DPELLARUNE_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target pellarune_key_fuzzer

# The key fuzzer on the committed seed corpus, for FUZZ_SECONDS; new finds stay in the build tree.
fuzz-smoke: $(FUZZ_BUILD)/fuzz/pellarune_key_fuzzer
	mkdir -p $(FUZZ_BUILD)/corpus
	./$(FUZZ_BUILD)/fuzz/pellarune_key_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	  -timeout=10 -print_final_stats=1 $(FUZZ_BUILD)/corpus fuzz/corpus

fuzz: FUZZ_SECONDS = 600
fuzz: fuzz-smoke

# Speed, memory and sound figures in one table, from a Release build of their own; each row says
# how to measure it again. docs/performance.md keeps a copy.
bench: deps
	@[ -f $(BENCH_BUILD)/CMakeCache.txt ] || cmake -S . -B $(BENCH_BUILD) $(GENERATOR) \
	  -DCMAKE_BUILD_TYPE=Release -DPELLARUNE_BENCH=ON -DPELLARUNE_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/pellarune_bench_table

# The README's pictures, drawn by the game itself.
screenshots: build
	./$(BUILD)/tools/pellarune_screenshots docs

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
