# Sourced by the test scripts: one check per line, "ok" or "FAILED" before its name, and the
# count of both ("N passed, N failed") as the last line.
passed=0
failed=0

check() {  # name command...
  local name=$1
  shift
  if "$@"; then
    echo "ok      $name"
    passed=$((passed + 1))
  else
    echo "FAILED  $name"
    failed=$((failed + 1))
  fi
}

# Prints the count and returns non-zero when a check failed.
checks_summary() {
  echo "$passed passed, $failed failed"
  [[ $failed -eq 0 ]]
}
