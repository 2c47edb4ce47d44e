#!/usr/bin/env bash
# Builds the fuzz targets in their own folder and runs each for FUZZ_SECONDS (default 60).
# Each target starts from its seeds in fuzz/corpus/<target> and grows a scratch corpus in
# <build>/corpus/<target>; what it finds lands in <build>/artifacts/<target>/. Exits non-zero when
# any target found a crash, a timeout or an out-of-memory input.
#
#   FUZZ_SECONDS   seconds per target (60)
#   FUZZ_BUILD_DIR build folder (build-fuzz)
#   FUZZ_TARGETS   targets to run, blank-separated (all)
#   JOBS           build jobs (2)
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${JOBS:-2}
all_targets="info_file preferences alias_file item_reference transcription_xml beatkeeper_messages rtf
  desktop_applications update_reply library_names plain_note choice_lists"
targets=${FUZZ_TARGETS:-$all_targets}

bash scripts/install-deps.sh --fuzz || exit 1
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DLUMICORD_FUZZ=ON || exit 1
fi
cmake --build "$build" -j "$jobs" --target fuzz_targets || exit 1

export QT_QPA_PLATFORM=offscreen
# Stop at the first fault, with a symbolised stack.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The targets that paint keep their application and the font library's caches to the end; what
# those hold at exit is no leak of ours.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0}
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)}

failed=()
for t in $targets; do
  exe="$build/fuzz/fuzz_$t"
  if [ ! -x "$exe" ]; then
    echo "fuzz: no target \"$t\"" >&2
    failed+=("$t")
    continue
  fi
  corpus="$build/corpus/$t"
  artifacts="$build/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  echo "== fuzz_$t for ${seconds}s"
  "$exe" -max_total_time="$seconds" -print_final_stats=1 -timeout=25 -rss_limit_mb=2048 \
    "${dict[@]}" -artifact_prefix="$artifacts/" "$corpus" "fuzz/corpus/$t" \
    >"$build/fuzz_$t.log" 2>&1
  rc=$?
  grep -aE '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/fuzz_$t.log"
  if [ $rc -ne 0 ]; then
    echo "fuzz_$t FAILED (exit $rc); log: $build/fuzz_$t.log; input: $(ls "$artifacts" | head -1)" >&2
    grep -aE 'ERROR|SUMMARY|runtime error' "$build/fuzz_$t.log" | head -5 >&2
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran clean"
