#!/usr/bin/env bash
# Fuzzing campaigns with libFuzzer (docs/FUZZING.md).
# Usage: scripts/fuzz.sh [TARGET|all] [SECONDS]   (all, 600 s per target by default)
#        scripts/fuzz.sh --list                    (the targets)
#        scripts/fuzz.sh --seeds                   (rewrite fuzz/corpus with our own writers)
# Installs clang and libFuzzer when missing, builds the preset "fuzz" and
# runs the targets one after the other, each with its seed corpus,
# regression inputs and dictionary, 2 GB of memory, 10 s per input and
# -malloc_limit_mb at the targets' allocation limit. New corpus
# entries, crash files and logs go to $VEXA_FUZZ_SCRATCH (default
# /tmp/vexa-fuzz), outside the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
targets=$(cd fuzz && ls -- *.cpp | grep -v -e '^replay_main.cpp$' -e '^make_seeds.cpp$' | sed 's/\.cpp$//')

if [[ "${1:-}" == "--list" ]]; then
  echo "$targets"
  exit 0
fi
if [[ "${1:-}" == "--seeds" ]]; then
  # The seeds come from the normal (g++) build: its writers are what users run.
  bash scripts/setup.sh
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  [[ -f build/asan/build.ninja ]] || cmake --preset asan
  cmake --build build/asan --target fuzz_make_seeds
  build/asan/fuzz/fuzz_make_seeds fuzz/corpus
  exit 0
fi

which=${1:-all}
seconds=${2:-600}
scratch=${VEXA_FUZZ_SCRATCH:-${TMPDIR:-/tmp}/vexa-fuzz}
if [[ "$which" != all ]] && ! grep -qx -- "$which" <<<"$targets"; then
  echo "fuzz.sh: no target '$which'; one of: all" $targets >&2
  exit 2
fi
[[ "$which" == all ]] && selected=$targets || selected=$which

bash scripts/setup.sh --fuzz
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
[[ -f build/fuzz/build.ninja ]] || cmake --preset fuzz
cmake --build --preset fuzz --target $(sed 's/^/fuzz_/' <<<"$selected")

# The targets lower the storage limit to 64 MiB and allow one allocation
# 1 MiB more (kFuzzAllocationLimit, fuzz/FuzzContract.h); libFuzzer's own
# check stops at the same figure, for the C allocations as well.
malloc_limit_mb=65
status=0
for t in $selected; do
  mkdir -p "$scratch/$t/corpus" "$scratch/$t/crashes"
  dirs=("$scratch/$t/corpus")
  for d in "fuzz/corpus/$t" "fuzz/regressions/$t"; do
    [[ -d "$d" ]] && dirs+=("$d")
  done
  options=(-max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=$malloc_limit_mb -timeout=10
           -artifact_prefix="$scratch/$t/crashes/" -print_final_stats=1)
  case $t in
    matrix_xml | kohonen_xml | membl_xml | tags | datatable_xml) dict=xml ;;
    replist_xml) dict=replist_xml ;;
    replist_csv) dict=csv ;;
    matrix_asc | vector_asc | asc_header | datatable_asc) dict=asc ;;
    matrix_text | vector_text | intmatrix_sparse | arrays_text | textreader | scanners | numio_text | datatable_tsv) dict=numbers ;;
    ntabed_text) dict=ntabed ;;
    file_dialog_text) dict=file_dialog ;;
    geomap_calib) dict=geomap ;;
    geomap_landmarks | geomap_symbols) dict=geomap_landmarks ;;
    blockfile | arrays_binary) dict=blockfile ;;
    *) dict= ;;
  esac
  [[ -n "$dict" ]] && options+=(-dict="fuzz/dict/$dict.dict")
  echo "fuzz.sh: $t for $seconds s (log $scratch/$t/log.txt)"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "build/fuzz/fuzz/fuzz_$t" "${options[@]}" "${dirs[@]}" >"$scratch/$t/log.txt" 2>&1; then
    echo "fuzz.sh: $t found a fault; see $scratch/$t/log.txt and $scratch/$t/crashes/" >&2
    status=1
  fi
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' \
    "$scratch/$t/log.txt" | sed "s/^/  /" || true
  grep -oE 'cov: [0-9]+' "$scratch/$t/log.txt" | tail -1 | sed "s/^/  /" || true
done
exit $status
