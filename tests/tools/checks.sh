# The script tests' checks, sourced by each: `check DESCRIPTION COMMAND...`
# runs the command and says "ok" or "FAILED" with the description;
# `checks_summary` prints the counts and fails when any check failed.
passes=0 failures=0
check() {
  if "${@:2}"; then
    echo "ok: $1"
    passes=$((passes + 1))
  else
    echo "FAILED: $1"
    failures=$((failures + 1))
  fi
}
checks_summary() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
