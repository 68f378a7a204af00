#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for a while (FUZZ_SECONDS).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
out=build-fuzz
mkdir -p "$out/corpus-map"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. fuzz/map_fuzz.cpp core/*.cpp -o "$out/map_fuzz"
printf '1,2,1,1,2 4,0,0,0,3' > "$out/corpus-map/seed-map"
printf 'BCDDE.BCF.EGB.FAAGHHHI.G..JIKKLLJMM.' > "$out/corpus-map/seed-grid"
printf 'B2.#.....B2.BX......B2.C2.....2.3...' > "$out/corpus-map/seed-hard"
"$out/map_fuzz" -max_total_time="$seconds" -max_len=256 "$out/corpus-map"
