# Entry points: each installs what is missing, configures and builds before it runs.
BUILD := build
JOBS := $(shell nproc)

.PHONY: deps configure build play test bench catalogue fuzz clean

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game in its portrait window.
play: build
	@$(BUILD)/app/makijam

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/solver_bench
	@$(BUILD)/bench/catalogue_bench
	@SDL_VIDEODRIVER=dummy $(BUILD)/bench/render_bench
	@$(BUILD)/bench/engine_bench
	@SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(BUILD)/bench/game_bench
	@$(BUILD)/bench/menus_bench
	@SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(BUILD)/bench/road_bench

# Rebuilds the shipped puzzle catalogue from its seed (about ten minutes on two cores).
CATALOGUE_SEED := 1
catalogue: build
	@$(BUILD)/tools/makijam-gen --seed $(CATALOGUE_SEED) --out assets/puzzles.db

# Every outside-input fuzzer for FUZZ_SECONDS (default 60) each.
fuzz:
	@tools/install-deps.sh clang libclang-rt-dev sqlite3
	@fuzz/run.sh

clean:
	@rm -rf $(BUILD) build-fuzz

# Rewrites the game's SVG art and its manifest under assets/art/game/ (the same bytes every run).
.PHONY: art
art: deps
	@python3 tools/art/build_art.py

# Writes every sound effect and music loop to assets/sounds/ to listen to, with the levels table.
.PHONY: sounds
sounds: build
	@$(BUILD)/tools/makijam-sounds assets/sounds --report
