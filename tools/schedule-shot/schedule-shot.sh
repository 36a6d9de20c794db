#!/usr/bin/env bash
# The README's picture of the 定时查询 dialog: a list of a fleet that runs every day at 06:30,
# registered through the command line in a stand-in crontab (no systemd user manager is looked
# for), its last unattended run in the log beside its results; the Linux batch window's dialog
# over it, drawn off screen. Builds what it runs in the build folder, then prints the picture's
# path.
#
#   tools/schedule-shot/schedule-shot.sh [OUTPUT.png] [BUILD_DIR]
#     defaults: docs/screenshots/linux-schedule-dialog.png, build/linux
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
output=$(realpath -m "${1:-docs/screenshots/linux-schedule-dialog.png}")
build=${2:-build/linux}
cmake --build "$build" -j 2 --target schedule_shot violation-query-cli violation-query-batch >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=Asia/Shanghai LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
mkdir -p "$work/bin" "$work/车队"
cp "$root/tests/schedule/crontab" "$work/bin/crontab"
export PATH="$work/bin:$PATH" CRONTAB_TABLE="$work/crontab-table" XDG_RUNTIME_DIR="$work"
list="$work/车队/fleet.txt"
printf '京A12345\n京B88888\n津C00001\n' >"$list"
"$build/cli/violation-query-cli" --batch "$list" --recheck-after 30d --schedule 06:30 2>/dev/null
printf '\xef\xbb\xbf%s finished plates=120 asked=120 rose=2 failed=0 | 查询完毕\r\n' \
  "$(date +%F)T06:30:00+08:00" >"$work/车队/fleet.results.log"
mkdir -p "$(dirname "$output")"
"$build/tools/schedule-shot/schedule_shot" "$list" "$output" >/dev/null
mogrify -strip "$output"  # no time stamps or other notes in the file
echo "$output"
