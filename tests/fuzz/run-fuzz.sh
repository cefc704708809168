#!/usr/bin/env bash
# Runs the household fuzzer for a bounded time and prints what it found.
#
#   run-fuzz.sh [--fresh] FUZZER SECONDS JOBS WORK_DIR [SEED_DIR...]
#
# The corpus grows in WORK_DIR/corpus and is kept for the next run (--fresh
# starts again from the seed folders alone). Each run's findings land in a
# folder of their own under WORK_DIR; the exit status is 1 when there are any.
set -euo pipefail

fresh=0
if [ "${1:-}" = "--fresh" ]; then
  fresh=1
  shift
fi
if [ $# -lt 4 ]; then
  echo "usage: $0 [--fresh] FUZZER SECONDS JOBS WORK_DIR [SEED_DIR...]" >&2
  exit 2
fi
fuzzer=$(realpath "$1")
seconds=$2
jobs=$3
work=$4
shift 4
seeds=()
for dir in "$@"; do
  seeds+=("$(realpath "$dir")")
done
here=$(dirname "$(realpath "$0")")

mkdir -p "$work"
work=$(realpath "$work")
if [ "$fresh" = 1 ]; then
  rm -rf "$work/corpus"
fi
findings="$work/findings-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$work/corpus" "$work/logs" "$findings"
rm -f "$work"/logs/fuzz-*.log

# A small quarantine still outlives every allocation of one input by far, and
# keeps the fuzzer from spending its time on fresh pages.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

echo "Fuzzing the saved household for ${seconds}s with $jobs worker(s); corpus: $work/corpus"
status=0
(cd "$work/logs" && "$fuzzer" -jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" \
  -dict="$here/household.dict" -max_len=4096 -timeout=20 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$work/corpus" "${seeds[@]}" >"$work/logs/driver.log" 2>&1) ||
  status=$?

executions=0
for log in "$work"/logs/fuzz-*.log; do
  runs=$(grep -ho 'stat::number_of_executed_units: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' ||
    true)
  if [ -z "$runs" ]; then
    # A job that stopped on a finding prints no final statistics.
    runs=$(grep -ho '^#[0-9]*' "$log" | tail -n 1 | tr -d '#' || true)
  fi
  executions=$((executions + ${runs:-0}))
done
coverage=$("$fuzzer" -runs=0 "$work/corpus" 2>&1 | grep -o 'INITED cov: [0-9]* ft: [0-9]* corp: [^ ]*' |
  tail -n 1 || true)

echo "Executions: $executions"
echo "Coverage of the corpus: ${coverage#INITED }"
found=$(find "$findings" -type f | sort)
if [ -z "$found" ]; then
  rmdir "$findings"
  if [ "$status" != 0 ]; then
    echo "The fuzzer stopped with status $status and left no input; its output:"
    tail -n 30 "$work/logs/driver.log" "$work"/logs/fuzz-*.log
    exit 1
  fi
  echo "Findings: none"
  exit 0
fi
echo "Findings ($(echo "$found" | wc -l)), in $findings:"
echo "$found" | sed 's/^/  /'
echo "What they broke:"
grep -h -E '^(SUMMARY|household fuzzer:|==[0-9]+==ERROR)' "$work"/logs/fuzz-*.log | sort | uniq -c |
  sed 's/^/  /'
echo "Replay one with: $fuzzer FILE; once mended, keep it in tests/fuzz/regressions/."
exit 1
