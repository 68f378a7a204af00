#!/usr/bin/env bash
# Builds every fuzz target with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# through CMake (build-fuzz/), then runs them all at once for FUZZ_SECONDS each (default 60),
# FUZZ_WORKERS processes per target (default: the cores shared out). Each grows its corpus
# in build-fuzz/corpus/NAME from the committed seeds in fuzz/corpus/NAME; a finding lands in
# build-fuzz/findings/NAME/ and belongs in fuzz/corpus/NAME/ once mended.
# FUZZ_TARGETS narrows the run to some targets, e.g. FUZZ_TARGETS="script_fuzz date_fuzz".
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
out=build-fuzz
# Clang 14 cannot emit coverage together with the check of indirect calls' function types
# in coroutines ("Cannot represent a difference across sections"); make sanitize keeps it.
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow"
flags+=" -fno-sanitize=function -fno-sanitize-recover=all"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DMAKIJAM_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$out" --target fuzzers -j "$(nproc)"

targets=${FUZZ_TARGETS:-$(sed -n 's/^makijam_fuzzer(\([a-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt)}
count=$(wc -w <<<"$targets")
workers=${FUZZ_WORKERS:-$(( $(nproc) / count > 0 ? $(nproc) / count : 1 ))}
declare -A maxLen=([catalogue_fuzz]=16384 [prefs_fuzz]=8192 [map_fuzz]=256 [ntp_fuzz]=128)
pids=()
for name in $targets; do
  rm -rf "$out/logs/$name"
  mkdir -p "$out/corpus/$name" "$out/findings/$name" "$out/logs/$name"
  cp -n fuzz/corpus/"$name"/* "$out/corpus/$name/" 2>/dev/null || true
  # Each worker writes fuzz-N.log in the target's log folder; they share the corpus folder.
  ( cd "$out/logs/$name" && "../../fuzz/$name" -max_total_time="$seconds" -max_len="${maxLen[$name]:-4096}" \
      -timeout=10 -rss_limit_mb=4096 -jobs="$workers" -workers="$workers" -print_final_stats=1 \
      -artifact_prefix="../../findings/$name/" "../../corpus/$name" >run.log 2>&1 ) &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

printf '%-20s %8s %14s %8s %9s\n' target workers executions corpus findings
for name in $targets; do
  execs=$(cat "$out/logs/$name"/*.log | awk '/stat::number_of_executed_units/ {s+=$2} END {print s+0}')
  printf '%-20s %8s %14s %8s %9s\n' "$name" "$workers" "$execs" "$(ls "$out/corpus/$name" | wc -l)" \
    "$(ls "$out/findings/$name" | wc -l)"
done
exit $status
