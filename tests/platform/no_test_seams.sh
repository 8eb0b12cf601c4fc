#!/bin/sh
# The shipped programs link the platform front without the tests' seams: their symbols
# (platform/test_hooks.h and what the front reads of them) and the texts of a step refused
# by a test must be missing there, and present in the test program the check is proved on.
# Usage: no_test_seams.sh NM TEST_PROGRAM PROGRAM_NM PROGRAM... (each read with its own nm)
set -u
control_nm=$1
control=$2
program_nm=$3
shift 3
seams='platform::testing::|platform::detail::(stepFails|anyModeAccepted|boxHandler)\('
holds_seams() {
  "$1" -C "$2" 2>/dev/null | grep -Eq "$seams" || grep -aq '(test hook)' "$2"
}
if ! holds_seams "$control_nm" "$control"; then
  echo "the check sees no seam in the test program $control either"
  exit 1
fi
status=0
for program in "$@"; do
  if [ ! -f "$program" ]; then
    echo "missing: $program"
    exit 77
  fi
  if holds_seams "$program_nm" "$program"; then
    echo "a test seam in the shipped program $program:"
    "$program_nm" -C "$program" | grep -E "$seams"
    status=1
  fi
done
exit $status
