#!/usr/bin/env bash
# Usage: no_test_hooks.sh <program> <test variant>
# The program must hold none of the test hooks' names; the test variant, which has every hook,
# must hold all of them (so the search is known to find them).
set -uo pipefail
names=(VESK_AUTOMATION VESK_REGISTRY_FILE VESK_UNINSTALLER_DIR dialog-answer stall-probe)
program=$1 variant=$2
status=0
program_strings=$(strings -a "$program") || { echo "cannot read $program"; exit 1; }
variant_strings=$(strings -a "$variant") || { echo "cannot read $variant"; exit 1; }
for name in "${names[@]}"; do
  if grep -qF -- "$name" <<<"$program_strings"; then
    echo "FAIL: $program holds \"$name\""
    status=1
  fi
  if ! grep -qF -- "$name" <<<"$variant_strings"; then
    echo "FAIL: the test variant $variant lacks \"$name\": the search would miss it"
    status=1
  fi
done
[ $status -eq 0 ] && echo "none of ${names[*]} in $program"
exit $status
