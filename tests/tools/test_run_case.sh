#!/usr/bin/env bash
# Checks tests/support/run-case, which runs every test case for ctest: a case
# runs again (at most twice) only when it passed and LeakSanitizer's tracer
# crashed after it, and a case that outlives its limit is stopped and named.
set -u
run_case="$(dirname "$0")/../support/run-case"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# A fake case: prints its first output, or its second when run again.
fake_case() {
  cat >"$scratch/case" <<SCRIPT
#!/usr/bin/env bash
if [ -e "$scratch/ran" ]; then printf '%b' '$3'; exit $4; fi
touch "$scratch/ran"
printf '%b' '$1'
exit $2
SCRIPT
  chmod +x "$scratch/case"
  rm -f "$scratch/ran"
}

passed='[  PASSED  ] 1 test.\n'
group_passed='[  PASSED  ] 6 tests.\n'
tracer='Tracer caught signal 11: addr=0x0 pc=0x0 sp=0x0\n==1==LeakSanitizer has encountered a fatal error.\n'
leak='==1==ERROR: LeakSanitizer: detected memory leaks\n'
failed='[  FAILED  ] 1 test, listed below:\n'

# name | first output | first status | second output | second status | retry | expected status | expected runs
check() {
  fake_case "$2" "$3" "$4" "$5"
  output=$("$run_case" 30 "$6" "$scratch/case" 2>&1)
  status=$?
  runs=$(grep -c "running it once more" <<<"$output")
  if [ "$status" -ne "$7" ] || [ "$runs" -ne "$8" ]; then
    echo "FAIL $1: status $status (want $7), reruns $runs (want $8)"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

check "a pass stays a pass"                         "$passed" 0 "" 0 1 0 0
check "tracer crash after a pass runs once more"    "$passed$tracer" 1 "$passed" 0 1 0 1
check "tracer crash after a group's pass runs once more" "$group_passed$tracer" 1 "$group_passed" 0 1 0 1
check "a tracer crash on every run fails after two more" "$passed$tracer" 1 "$passed$tracer" 1 1 1 2
check "tracer crash after a failure fails at once"  "$failed$tracer" 1 "$passed" 0 1 1 0
check "a leak report fails at once"                 "$passed$leak" 1 "$passed" 0 1 1 0
check "a crash fails at once"                       "" 139 "$passed" 0 1 139 0
check "the plain build never runs a case again"     "$passed$tracer" 1 "$passed" 0 0 1 0

# A case past its limit (stretched by OMBRELIS_TEST_WAIT_SCALE) is stopped.
start=$SECONDS
output=$(OMBRELIS_TEST_WAIT_SCALE=2 "$run_case" 1 0 sleep 30 2>&1)
status=$? took=$((SECONDS - start))
if [ "$status" -eq 124 ] && [ "$took" -ge 2 ] && [ "$took" -lt 20 ] && grep -q "limit of 2 s" <<<"$output"; then
  echo "ok   a case past its stretched limit is stopped and named"
else
  echo "FAIL a case past its limit: status $status after $took s: $output"
  failures=$((failures + 1))
fi

exit $((failures > 0))
