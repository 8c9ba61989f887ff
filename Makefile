# The two commands of the README: `make run` and `make test`. Both install
# what the build needs, configure once, and build only what changed.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)
ARGS ?=

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@bash scripts/deps

# Configured again when the presets change, so that a build folder follows
# its preset's compiler and options.
$(BUILD)/build.ninja: CMakePresets.json
	cmake --preset $(PRESET)
	@touch $@

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The demo disc is compiled from content/ before every run; the flash
# storage (saves) lives beside it in the build folder.
run: build
	./$(BUILD)/tools/disc/tavs-disc content $(BUILD)/disc
	mkdir -p $(BUILD)/nand
	./$(BUILD)/app/tavs --disc $(BUILD)/disc --nand $(BUILD)/nand --frames 300 $(ARGS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" $(ARGS); done; true

clean:
	rm -rf build
