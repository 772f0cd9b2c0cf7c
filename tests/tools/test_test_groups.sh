#!/usr/bin/env bash
# Checks cmake/TestGroupsScript.cmake, which gives ctest the cases of a test
# program in groups: over a fake program's listing, every case runs in
# exactly one group, a large suite is cut into parts of about equal size,
# and each group's limit is its cases' limits together.
#   test_test_groups.sh CMAKE
set -u
cmake=$1
script="$(dirname "$0")/../../cmake/TestGroupsScript.cmake"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# Suites of 1, 6, 7 and 13 cases; the parameterised ones carry gtest's
# remark after their names.
{
  echo '#!/usr/bin/env bash'
  echo 'cat <<LISTING'
  echo 'Single.'
  echo '  Alone'
  echo 'Six.'
  for i in 1 2 3 4 5 6; do echo "  Case$i"; done
  echo 'Seven.'
  for i in 1 2 3 4 5 6 7; do echo "  Case$i"; done
  echo 'Table/Thirteen.'
  for i in $(seq 0 12); do echo "  Row/$i  # GetParam() = $i"; done
  echo 'LISTING'
} >"$scratch/fake_tests"
chmod +x "$scratch/fake_tests"

"$cmake" -D "TEST_EXECUTABLE=$scratch/fake_tests" -D "FILTER=*" -D RUN_CASE=run-case \
  -D CASE_LIMIT=120 -D RETRY_TRACER_CRASH=0 -D MAX_CASES=6 -D "WORKING_DIRECTORY=$scratch" \
  -D "CTEST_FILE=$scratch/groups.cmake" -D LABELS=on_screen -D RUN_SERIAL=TRUE -P "$script" || {
  echo "FAIL the script did not run"
  exit 1
}

check() { # name | expected | actual
  if [ "$2" = "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1: want '$2', got '$3'"
    failures=$((failures + 1))
  fi
}

filters() { grep -o -- '--gtest_filter=[^]]*' "$scratch/groups.cmake" | sed 's/--gtest_filter=//'; }
cases=$(filters | tr ':' '\n' | sort)
check "every case runs once" 27 "$(echo "$cases" | wc -l)"
check "no case runs twice" "" "$(echo "$cases" | uniq -d)"
check "the last case of a cut suite runs" 1 "$(echo "$cases" | grep -cx 'Seven.Case7')"
check "parameterised cases are named without the remark" 1 "$(echo "$cases" | grep -cx 'Table/Thirteen.Row/12')"
check "groups by name" "Single Six Seven#1 Seven#2 Table/Thirteen#1 Table/Thirteen#2 Table/Thirteen#3" \
  "$(grep -o '^add_test(\[==\[[^]]*' "$scratch/groups.cmake" | sed 's/^add_test(\[==\[//' | tr '\n' ' ' | sed 's/ $//')"
check "parts of about equal size" "1 6 3 4 4 4 5" "$(filters | awk -F: '{printf "%s%d", (NR > 1 ? " " : ""), NF}')"
check "a group's limit is its cases' limits together" 720 \
  "$(grep '^add_test(\[==\[Six\]==\]' "$scratch/groups.cmake" | awk '{print $3}')"
check "labels and serial runs" 7 "$(grep -c 'LABELS \[==\[on_screen\]==\] RUN_SERIAL TRUE' "$scratch/groups.cmake")"

exit $((failures > 0))
