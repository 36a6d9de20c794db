#!/usr/bin/env bash
# The batch window's benchmark: starts the stand-in service on a free loopback port (no rate
# limit, no delay), runs batch_window_bench against it and prints its figures: the longest stall
# of the window's thread during a 10,000-plate run against the idle window's, and the run's peak
# memory against the empty window's, each with its goal. Builds nothing: build the linux preset's
# batch_window_bench and query-service first.
#
#   bench/batch_window/run-batch-bench.sh [--virtual-display | --wine] [BUILD_DIR] [-- BENCH_OPTIONS]
#     --virtual-display  on an Xvfb display of its own (xcb) instead of the offscreen platform
#     --wine             the Win32 window under Wine on an Xvfb display of its own (build the
#                        windows preset's batch_window_phase first)
#     BUILD_DIR          default build/linux
#     BENCH_OPTIONS      passed on, such as --plates 20000
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/display.sh

virtual=false
wine_phase=
if [[ ${1:-} == --virtual-display ]]; then
  virtual=true
  shift
elif [[ ${1:-} == --wine ]]; then
  virtual=true
  wine_phase=build/windows/bench/batch_window/batch_window_phase.exe
  [[ -f $wine_phase ]] || { echo "missing $wine_phase: build the windows preset's batch_window_phase first" >&2; exit 1; }
  shift
fi
build=build/linux
if [[ $# -gt 0 && $1 != -- ]]; then
  build=$1
  shift
fi
[[ ${1:-} == -- ]] && shift
bench=$build/bench/batch_window/batch_window_bench
service=$build/tools/query-service/query-service
for file in "$bench" "$service"; do
  [[ -x $file ]] || { echo "missing $file: build the linux preset's batch_window_bench and query-service first" >&2; exit 1; }
done

work=$(mktemp -d)
service_pid=
virtual_display_pid=
cleanup() {
  [[ -n $service_pid ]] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
  [[ -n $virtual_display_pid ]] && kill "$virtual_display_pid" 2>/dev/null &&
    wait "$virtual_display_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$service" --listen 127.0.0.1:0 --rate-limit 0 >"$work/service.out" 2>&1 &
service_pid=$!
address=
for _ in $(seq 100); do
  address=$(sed -n 's/^listening on //p' "$work/service.out")
  [[ -n $address ]] && break
  kill -0 "$service_pid" 2>/dev/null || { cat "$work/service.out" >&2; exit 1; }
  sleep 0.05
done
[[ -n $address ]] || { echo "the stand-in service did not start" >&2; exit 1; }

if $virtual; then
  start_virtual_display
  export QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi
if [[ -n $wine_phase ]]; then
  source scripts/lib/wine.sh
  make_wine_prefix
  # Measured as shipped: the packages' programs carry no debugging information, which Wine would
  # otherwise read into memory with the rest of the image.
  x86_64-w64-mingw32-strip -o "$work/batch_window_phase.exe" "$wine_phase"
  "$bench" --service "$address" --phase-command "wine $work/batch_window_phase.exe" "$@"
else
  "$bench" --service "$address" "$@"
fi
