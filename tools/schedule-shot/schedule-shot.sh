#!/usr/bin/env bash
# The README's pictures of the 定时查询 dialog: a list of a fleet that runs every day at 06:30,
# registered through the command line, its last unattended run in the log beside its results;
# the batch window's dialog over it. Builds what it runs in the build folder, then prints the
# picture's path.
#
#   tools/schedule-shot/schedule-shot.sh [OUTPUT.png] [BUILD_DIR] [WINDOWS_BUILD_DIR]
#     defaults: docs/screenshots/linux-schedule-dialog.png, build/linux
#     Linux: the Qt window's dialog drawn off screen, the daily run in a stand-in crontab (no
#     systemd user manager is looked for). With WINDOWS_BUILD_DIR (build/windows): the Windows
#     window's, under Wine on a virtual display, the daily run in Wine's Task Scheduler.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
source scripts/lib/display.sh
source scripts/lib/work-folder.sh
output=$(realpath -m "${1:-docs/screenshots/linux-schedule-dialog.png}")
build=${2:-build/linux}
windows_build=${3:-}

make_work_folder
mkdir -p "$work/车队" "$(dirname "$output")"
list="$work/车队/fleet.txt"
printf '京A12345\n京B88888\n津C00001\n' >"$list"
printf '\xef\xbb\xbf%s finished plates=120 asked=120 rose=2 failed=0 | 查询完毕\r\n' \
  "$(date +%F)T06:30:00+08:00" >"$work/车队/fleet.results.log"

if [[ -n $windows_build ]]; then
  cmake --build "$windows_build" -j 2 --target schedule_shot violation-query-cli \
    violation-query-batch >/dev/null
  windows_list="Z:${list//\//\\}"
  # Beijing time written as the Windows C runtime reads TZ, which knows no zone names. Wine's
  # processes stay a while and keep the display they began on: it is there before the first.
  export TZ=CST-8
  start_virtual_display
  pids+=("$virtual_display_pid")
  scripts/wine-run "$windows_build/cli/violation-query-cli.exe" --batch "$windows_list" \
    --recheck-after 30d --schedule 06:30 >/dev/null 2>&1
  scripts/wine-run "$windows_build/tools/schedule-shot/schedule_shot.exe" "$windows_list" \
    >"$work/shot.out" 2>&1 &
  pids+=($!)
  dialog=$(timeout 60 xdotool search --sync --onlyvisible --name '^定时查询$' | head -n 1) || true
  [[ -n $dialog ]] || { echo "the dialog did not appear" >&2; cat "$work/shot.out" >&2; exit 1; }
  sleep 2  # the scheduler's answer drawn in it
  import -window "$dialog" "$output"
  scripts/wine-run "$windows_build/cli/violation-query-cli.exe" --batch "$windows_list" \
    --unschedule >/dev/null 2>&1 || true
else
  cmake --build "$build" -j 2 --target schedule_shot violation-query-cli violation-query-batch \
    >/dev/null
  export TZ=Asia/Shanghai LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
  mkdir -p "$work/bin"
  cp "$root/tests/schedule/crontab" "$work/bin/crontab"
  export PATH="$work/bin:$PATH" CRONTAB_TABLE="$work/crontab-table" XDG_RUNTIME_DIR="$work"
  "$build/cli/violation-query-cli" --batch "$list" --recheck-after 30d --schedule 06:30 2>/dev/null
  "$build/tools/schedule-shot/schedule_shot" "$list" "$output" >/dev/null
fi
mogrify -strip "$output"  # no time stamps or other notes in the file
echo "$output"
