# The two commands of the README: `make run` and `make test`. Both install
# what the build needs, configure once, and build only what changed.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)
ARGS ?=
# More ctest options for `make test`, e.g. CTEST_ARGS="-LE long".
CTEST_ARGS ?=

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

# ctest runs the test programs side by side, one a core, and starts those that
# took longest in its record of earlier runs first, so that a long scenario
# program is not left running alone at the end. A build folder without a
# record starts from the one kept for its preset (tests/costs/, refreshed by
# scripts/costs): the sanitizers slow some entries far more than others.
COSTS := $(BUILD)/Testing/Temporary/CTestCostData.txt

test: build
	@[ -f $(COSTS) ] || [ ! -f tests/costs/$(PRESET).txt ] || \
	  { mkdir -p $(dir $(COSTS)) && cp tests/costs/$(PRESET).txt $(COSTS); }
	ctest --preset $(PRESET) -j $(JOBS) $(CTEST_ARGS)

# `make run` builds only what it runs: the game and the disc compiler with
# the libraries they link, not the tests, benchmarks and other tools that
# `make test` builds too. Ninja prints a line a compile only to a terminal,
# where the lines overwrite each other; into a log it prints the compiler's
# messages alone, so that the run's own output is not buried.
RUN_TARGETS := tavs tavs-disc

# The demo disc is compiled from content/ before every run; the flash
# storage (saves) lives beside it in the build folder, made afresh for each
# run, and given the demo save (the disc's default neighbourhood as it
# starts, saved by `tavs simulate --ticks 0 --save`). The game plays as a
# player would, from the script tests/app/whole-game.input: the health
# warning, the attachment screen, the maker's logo, the start screen and the
# main menu's load game, which continues the demo save in the demo house (a
# new game goes through create-a-family; content/run-input.txt plays that
# road); the stick walks a tav to the TV and its menu sends her to watch;
# build/buy's catalogue sells the sofa and places it; back in live mode the
# pause menu opens and quits to the main menu, where the script loads its
# save. On the terminal it prints the flow's states and requests, the screens
# the UI loads and takes away and what the tav is told; every line, with the
# remote's words of every frame, goes into $(RUN). It draws every 10th frame
# into $(BUILD)/screens and writes its sound into $(BUILD)/run.wav, whose
# length and peak it prints last.
# Then one game day of the demo house runs headless, from the disc's default
# neighbourhood (its own flash folder starts empty, so no earlier save is
# continued), drawing the house every three game hours into $(BUILD)/screens. Its report is the
# player's page of the day (a few lines a tav, then how fast it ran, where
# the pictures are and the checksum): it goes into $(DAY) and on the
# terminal. `tavs simulate --trace` adds the developer's trace.
DAY := $(BUILD)/day.txt
RUN := $(BUILD)/run.txt
RUN_SCRIPT := tests/app/whole-game.input
# The script's last press loads the save from the main menu at frame 3690;
# the saved house plays from 3742 and its camera comes down by 4010.
RUN_FRAMES := 4020
# The lines of the run shown on the terminal.
RUN_SHOWN := '^(flow|request|house|save|sound|menu|chose|direct|tavs|arbiter|hud [0-9]+ speed)|^ui [0-9]+ call cmdProc\("(LoadCustomScreen|RemoveScreen)"| does '
# Each step says how long it took, in seconds to a tenth: its start is taken
# with `t0=$$(date +%s%N)` in the step's own shell line.
STEP_TOOK = e=$$(( $$(date +%s%N) - t0 )); echo "make run: $(1) took $$(( e / 1000000000 )).$$(( e / 100000000 % 10 )) s"
run: configure
	@echo "make run: building $(RUN_TARGETS) (a few minutes the first time)"
	@t0=$$(date +%s%N); if [ -t 1 ]; then quiet=; else quiet=--quiet; fi; \
	  cmake --build --preset $(PRESET) -j $(JOBS) --target $(RUN_TARGETS) -- $$quiet || exit $$?; \
	  $(call STEP_TOOK,the build)
	@t0=$$(date +%s%N); ./$(BUILD)/tools/disc/tavs-disc content $(BUILD)/disc || exit $$?; \
	  $(call STEP_TOOK,the disc)
	rm -rf $(BUILD)/nand && mkdir -p $(BUILD)/nand
	@./$(BUILD)/app/tavs simulate --disc $(BUILD)/disc --nand $(BUILD)/nand --ticks 0 --save > $(BUILD)/demo-save.txt \
	  || { cat $(BUILD)/demo-save.txt; exit 1; }; echo "make run: the flash holds the demo save"
	@echo "make run: the whole game from power-on, $(RUN_SCRIPT) (about a minute)"
	@t0=$$(date +%s%N); ./$(BUILD)/app/tavs --disc $(BUILD)/disc --nand $(BUILD)/nand --fast --input $(RUN_SCRIPT) \
	  --frames $(RUN_FRAMES) --screens $(BUILD)/screens --screens-every 10 --audio wav:$(BUILD)/run.wav $(ARGS) \
	  > $(RUN); status=$$?; grep -E $(RUN_SHOWN) $(RUN); \
	  echo "make run: every line of the run, with the remote's words of every frame, is in $(RUN)"; \
	  $(call STEP_TOOK,the game's run); [ $$status = 0 ] || exit $$status
	rm -rf $(BUILD)/nand-simulate && mkdir -p $(BUILD)/nand-simulate
	@echo "make run: one game day of the demo house (about half a minute)"
	@t0=$$(date +%s%N); ./$(BUILD)/app/tavs simulate --disc $(BUILD)/disc --nand $(BUILD)/nand-simulate --ticks 43200 \
	  --screens $(BUILD)/screens --screens-every 5400 > $(DAY); status=$$?; \
	  cat $(DAY); echo "make run: the day's page is also in $(DAY)"; $(call STEP_TOOK,the game day); exit $$status

# Every benchmark program (one a library, under bench/<area>/) runs, each
# even after another failed; the target fails when any did, or when the
# preset built none.
bench: build
	@found=0; failed=""; \
	for b in $$(find $(BUILD)/bench -type f -name 'bench_*' -perm -u+x | sort); do \
	  found=1; echo "== $$b"; "$$b" $(ARGS) || failed="$$failed $$b"; \
	done; \
	if [ $$found = 0 ]; then echo "make bench: no benchmark programs under $(BUILD)/bench"; exit 1; fi; \
	if [ -n "$$failed" ]; then echo "make bench: failed:$$failed"; exit 1; fi

clean:
	rm -rf build
