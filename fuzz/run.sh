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

mkdir -p "$out/corpus-catalogue"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. fuzz/catalogue_fuzz.cpp catalogue/*.cpp \
  engine/*.cpp core/*.cpp -lsqlite3 -o "$out/catalogue_fuzz"
# A small but complete catalogue, in small pages, so that mutations reach every structure.
rm -f "$out/corpus-catalogue/seed-catalogue"
sqlite3 "$out/corpus-catalogue/seed-catalogue" <<'SQL'
PRAGMA page_size=512;
CREATE TABLE puzzles(uid INTEGER PRIMARY KEY, level INTEGER, moves INTEGER, map TEXT, stage INTEGER, reward INTEGER);
CREATE TABLE puzzles_daily(uid INTEGER PRIMARY KEY, day INTEGER, moves INTEGER, map TEXT, note TEXT,
                           reward_type TEXT, reward INTEGER);
CREATE TABLE puzzles_hard(uid INTEGER PRIMARY KEY, level INTEGER, moves INTEGER, map TEXT, stage INTEGER,
                          reward INTEGER);
INSERT INTO puzzles VALUES(1, 0, 3, '1,2,1,1,2 4,0,0,0,3', 1, 0), (2, 0, 0, '1,2,1,1,2', 0, 0),
                          (3, 0, 5, '0,2,1,1,2 3,1,0,0,2 4,4,1,0,2', 2, 10), (4, 101, 2, '4,0,0,0,3 1,2,1,1,2', 1, 0);
INSERT INTO puzzles_daily VALUES(1, 1, 3, '1,2,1,1,2 4,0,0,0,3', '', 'h', 1), (2, 1, 4, '1,2,1,1,2', '', 'c', 5),
                                (3, 12, 4, '1,2,1,1,2', '', 'x', 2);
INSERT INTO puzzles_hard VALUES(1, 1001, 6, 'B2.#.....B2.BX......B2.C2.....2.3...', 0, 20),
                               (2, 1001, 7, '............X.B..........B..........', 1, 0);
SQL
"$out/catalogue_fuzz" -max_total_time="$seconds" -max_len=16384 -artifact_prefix="$out/" "$out/corpus-catalogue"

mkdir -p "$out/corpus-ntp"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. fuzz/ntp_fuzz.cpp time/ntp_packet.cpp -o "$out/ntp_fuzz"
"$out/ntp_fuzz" -max_total_time="$seconds" -max_len=128 -artifact_prefix="$out/" "$out/corpus-ntp"

mkdir -p "$out/corpus-prefs"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. fuzz/prefs_fuzz.cpp engine/key_value_store.cpp \
  engine/folders.cpp engine/log.cpp -lsqlite3 -o "$out/prefs_fuzz"
"$out/prefs_fuzz" -max_total_time="$seconds" -max_len=8192 -artifact_prefix="$out/" "$out/corpus-prefs"
