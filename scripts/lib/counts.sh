# Sourced by scripts/test: counting a CTest run from its JUnit report (ctest --output-junit).
#
# ctest_counts JUNIT CTEST_LOG [GTEST_REPORTS]
#   Prints each test that failed or did not run, with why (its first failed cases and what they
#   expected, or how CTest saw it end: a time-out, a crash), "N skipped" when tests skipped
#   themselves, and last "N passed, N failed". A test that did not run (no program, a failed
#   fixture) is a failure; a test that skipped itself counts as neither; a disabled test is not
#   counted.
#   With GTEST_REPORTS, a CTest test that is a whole GoogleTest program (one per program under
#   Wine) counts by the cases of the report it wrote there, GTEST_REPORTS/NAME.xml; a program
#   whose cases all passed but which still failed (a crash on the way out) adds one failure, and
#   a test with no report (a crash, a script) counts as one test. A program that passed only
#   when CTest ran it again (--repeat until-pass) is named, with how its first run ended.

# awk's attr(key): the value of the attribute `key` on the current line of an XML report, its
# entities undone and a newline in it shown as " | "; "" when the line has none.
xml_attr_awk='
  function attr(key,   value) {
    if (!match($0, " " key "=\"[^\"]*\"")) return ""
    value = substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
    gsub(/&#x0A;/, " | ", value); gsub(/&lt;/, "<", value); gsub(/&gt;/, ">", value)
    gsub(/&quot;/, "\"", value); gsub(/&apos;/, "\047", value); gsub(/&amp;/, "\\&", value)
    return value
  }'

# One line per test of a CTest JUnit report: "pass|fail|skip|disabled|notrun<TAB>name".
junit_results() {  # junit
  awk "$xml_attr_awk"'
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
  awk "$xml_attr_awk"'
    /<testsuites / { cases = attr("tests") - attr("disabled"); failed = attr("failures") + attr("errors") }
    /<testcase / && /result="skipped"/ { skipped++ }
    END { print cases + 0, failed + 0, skipped + 0 }
  ' "$1"
}

# The first failed cases of a GoogleTest XML report, each with the start of its first failure:
#   "  Suite.Case: file:line | Expected: ..." cut to a line of 300 characters.
gtest_report_failures() {  # report
  awk "$xml_attr_awk"'
    /<testcase / { name = attr("classname") "." attr("name"); said = 0 }
    /<failure / && !said && shown < 3 {
      said = 1; shown++
      print substr("  " name ": " attr("message"), 1, 300)
    }
  ' "$1"
}

# How CTest saw a test end, from its own log: "Failed", "Timeout", "Exception: SegFault"...
ctest_outcome() {  # ctest-log name
  grep -F ": $2 " "$1" | grep -m1 -F '***' | sed -E 's/.*\*\*\*//; s/ +[0-9.]+ sec$//'
}

# The start of what a failed test printed (CTest's --output-on-failure), from its own log: up to
# four lines that say what failed.
ctest_failure_lines() {  # ctest-log name
  awk -v name="$2" '
    index($0, ": " name " ") && index($0, "***") { inside = 1; next }
    inside && (/^ *Start +[0-9]+:/ || /^ *[0-9]+\/[0-9]+ +Test +#/) { exit }
    inside && /Failure|Expected|Which is|actual|rror|fault/ && shown++ < 4 { print "  " substr($0, 1, 200) }
  ' "$1"
}

ctest_counts() {  # junit ctest-log [gtest-reports]
  local junit=$1 ctest_log=$2 reports=${3:-} passed=0 failed=0 skipped=0
  local result name cases fails skips first
  [[ -s $junit ]] || { echo "no test report $junit"; echo "0 passed, 1 failed"; return; }
  while IFS=$'\t' read -r result name; do
    if [[ -n $reports && -f $reports/$name.xml ]]; then
      read -r cases fails skips < <(gtest_report_counts "$reports/$name.xml")
      if ((fails > 0)); then
        echo "FAILED  $name ($fails of $cases cases)"
        gtest_report_failures "$reports/$name.xml"
      elif [[ $result == fail ]]; then
        fails=1
        echo "FAILED  $name (after its cases passed)"
      fi
      if [[ $result == pass ]] && first=$(ctest_outcome "$ctest_log" "$name") && [[ -n $first ]]; then
        echo "RETRIED $name (its first run: $first; the second passed)"
        ctest_failure_lines "$ctest_log" "$name"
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
      fail)
        failed=$((failed + 1))
        echo "FAILED  $name ($(ctest_outcome "$ctest_log" "$name"))"
        ctest_failure_lines "$ctest_log" "$name"
        ;;
      *) failed=$((failed + 1)); echo "NOT RUN $name" ;;
    esac
  done < <(junit_results "$junit")
  ((skipped == 0)) || echo "$skipped skipped"
  echo "$passed passed, $failed failed"
}
