# The two commands of the README: `make run` and `make test`.
BUILD ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: run test deps build clean

run: build
	./$(BUILD)/pellarune

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $$(nproc)

deps:
	@./tools/install-deps

build: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) $(GENERATOR)
	cmake --build $(BUILD) -j $$(nproc)

clean:
	rm -rf $(BUILD)
