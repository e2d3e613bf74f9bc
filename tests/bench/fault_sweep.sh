#!/usr/bin/env bash
# Kill -9 swept over every write of three jobs, each followed by a start and its checks:
#   pin    the fifth wrong PIN (the fail count and the lock-out)
#   copy   a restore's pre-restore copy of a register of 3,000 cheques
#   write  a 1.5 MB backup file written over an older one in the backup folder
# For each job and system call, strace kills build/tests/fault_target at the N-th call, N = 1, 2,
# ... until a run gets through; after each kill the program starts again and checks what is left.
# Run by hand after scripts/build.sh: tests/bench/fault_sweep.sh [max N per system call, 400]
set -uo pipefail
cd "$(dirname "$0")/../.."
target=build/tests/fault_target
max=${1:-400}
syscalls=(pwrite64 write fdatasync fsync unlink rename renameat2 linkat openat)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

total_kills=0
total_failures=0
for job in pin copy write; do
  for sc in "${syscalls[@]}"; do
    kills=0
    failures=0
    for ((n = 1; n <= max; n++)); do
      dir="$work/$job"
      rm -rf "$dir" && mkdir -p "$dir"
      XDG_DATA_HOME="$dir" "$target" prepare "$job" "$dir" >/dev/null || { echo "prepare failed"; exit 1; }
      # In a subshell of its own: bash would report every kill.
      rc=$( (XDG_DATA_HOME="$dir" strace -f -o /dev/null -e trace="$sc" -e inject="$sc":signal=SIGKILL:when="$n" \
        "$target" act "$job" "$dir" >/dev/null 2>&1; echo $?) 2>/dev/null)
      if ! out=$(XDG_DATA_HOME="$dir" "$target" check "$job" "$dir"); then
        failures=$((failures + 1))
        echo "  $job $sc N=$n (act exit $rc): $out"
      fi
      [ $rc -ne 137 ] && break  # got through: no N-th call of this system call
      kills=$((kills + 1))
    done
    [ $kills -gt 0 ] && echo "$job: $sc killed at N=1..$kills, $failures failed checks"
    total_kills=$((total_kills + kills))
    total_failures=$((total_failures + failures))
  done
done
echo "kills: $total_kills, failed checks after a restart: $total_failures"
[ $total_failures -eq 0 ]
