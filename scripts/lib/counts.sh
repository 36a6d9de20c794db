# Sourced by scripts/test: counting a CTest run from its JUnit report (ctest --output-junit).
#
# ctest_counts JUNIT [GTEST_REPORTS]
#   Prints each test that failed or did not run, "N skipped" when tests skipped themselves, and
#   last "N passed, N failed". A test that did not run (no program, a failed fixture) is a
#   failure; a test that skipped itself counts as neither; a disabled test is not counted.
#   With GTEST_REPORTS, a CTest test that is a whole GoogleTest program (one per program under
#   Wine) counts by the cases of the report it wrote there, GTEST_REPORTS/NAME.xml; a program
#   whose cases all passed but which still failed (a crash on the way out) adds one failure, and
#   a test with no report (a crash, a script) counts as one test.

# One line per test of a CTest JUnit report: "pass|fail|skip|disabled|notrun<TAB>name".
junit_results() {  # junit
  awk '
    function attr(key,   rest) {
      if (!match($0, key "=\"[^\"]*\"")) return ""
      rest = substr($0, RSTART + length(key) + 2, RLENGTH - length(key) - 3)
      gsub(/&lt;/, "<", rest); gsub(/&gt;/, ">", rest); gsub(/&quot;/, "\"", rest)
      gsub(/&apos;/, "\047", rest); gsub(/&amp;/, "\\&", rest)
      return rest
    }
    function flush() { if (name != "") print result "\t" name; name = "" }
    /<testcase / {
      flush()
      name = attr("name")
      status = attr("status")
      result = status == "run" ? "pass" : status == "fail" ? "fail" : \
               status == "disabled" ? "disabled" : "notrun"
    }
    # A test that skipped itself (its return code or output said so) against one never started.
    /<skipped / { if (attr("message") ~ /^SKIP_/) result = "skip" }
    END { flush() }
  ' "$1"
}

# "cases failed skipped" of a GoogleTest XML report.
gtest_report_counts() {  # report
  awk '
    function attr(key) {
      if (!match($0, " " key "=\"[0-9]*\"")) return 0
      return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 4) + 0
    }
    /<testsuites / { cases = attr("tests") - attr("disabled"); failed = attr("failures") + attr("errors") }
    /<testcase / && /result="skipped"/ { skipped++ }
    END { print cases + 0, failed + 0, skipped + 0 }
  ' "$1"
}

ctest_counts() {  # junit [gtest-reports]
  local junit=$1 reports=${2:-} passed=0 failed=0 skipped=0 result name cases fails skips
  [[ -s $junit ]] || { echo "no test report $junit"; echo "0 passed, 1 failed"; return; }
  while IFS=$'\t' read -r result name; do
    if [[ -n $reports && -f $reports/$name.xml ]]; then
      read -r cases fails skips < <(gtest_report_counts "$reports/$name.xml")
      if ((fails > 0)); then
        echo "FAILED  $name ($fails of $cases cases)"
      elif [[ $result == fail ]]; then
        fails=1
        echo "FAILED  $name (after its cases passed)"
      fi
      passed=$((passed + cases - fails - skips))
      failed=$((failed + fails))
      skipped=$((skipped + skips))
      continue
    fi
    case $result in
      pass) passed=$((passed + 1)) ;;
      skip) skipped=$((skipped + 1)) ;;
      disabled) ;;
      fail) failed=$((failed + 1)); echo "FAILED  $name" ;;
      *) failed=$((failed + 1)); echo "NOT RUN $name" ;;
    esac
  done < <(junit_results "$junit")
  ((skipped == 0)) || echo "$skipped skipped"
  echo "$passed passed, $failed failed"
}
