#!/usr/bin/env bash
# The README's picture of an unattended run's word on the desktop: a fleet checked a month ago,
# today's unattended run against the stand-in service finds two plates risen, and the desktop's
# notification service (dunst, on a virtual display and a session bus of its own) shows the
# notice. Builds what it runs in the build folder, then prints the picture's path.
#
#   tools/schedule-shot/notification-shot.sh [OUTPUT.png] [BUILD_DIR]
#     defaults: docs/screenshots/linux-notification.png, build/linux
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/display.sh
source scripts/lib/query-service.sh
source scripts/lib/work-folder.sh
output=$(realpath -m "${1:-docs/screenshots/linux-notification.png}")
build=${2:-build/linux}
cmake --build "$build" -j 2 --target violation-query-batch violation-query-cli query-service \
  >/dev/null

make_work_folder
export TZ=Asia/Shanghai LANG=C.UTF-8

printf '京A12345\n京B88888\n津C00001\n' >"$work/fleet.txt"
printf '京 A12345 3\n京 B88888 10\n津 C00001 1\n' >"$work/earlier.txt"
printf '京 A12345 5\n京 B88888 11\n津 C00001 1\n' >"$work/current.txt"
# The round a month ago, its times moved back 30 days.
start_query_service "$build" "$work/earlier.txt" "$work"
"$build/cli/violation-query-cli" --service "$address" --batch "$work/fleet.txt" \
  --out "$work/fleet.results.csv" --pause 0 2>/dev/null
kill "$service_pid" && wait "$service_pid" 2>/dev/null || true
sed -i "s/$(date +%F)T/$(date -d '30 days ago' +%F)T/g" "$work/fleet.results.csv"

start_virtual_display
pids+=("$virtual_display_pid")
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 <<<"$bus")
pids+=("$(sed -n 2p <<<"$bus")")
cat >"$work/dunstrc" <<'CONFIG'
[global]
font = WenQuanYi Micro Hei 11
width = 360
origin = top-right
offset = 10x10
frame_width = 1
frame_color = "#8c8c8c"
padding = 10
show_indicators = no
horizontal_padding = 12
[urgency_normal]
background = "#f5f5f5"
foreground = "#202020"
timeout = 0
CONFIG
dunst -config "$work/dunstrc" >"$work/dunst.out" 2>&1 &
pids+=($!)
sleep 1

start_query_service "$build" "$work/current.txt" "$work"
"$build/batch_window/qt/violation-query-batch" --unattended --recheck-after 30d \
  --service "$address" "$work/fleet.txt" >"$work/run.out" 2>&1 &
pids+=($!)
notice=
for _ in $(seq 300); do
  notice=$(xdotool search --onlyvisible --class Dunst 2>/dev/null | head -n 1) || true
  [[ -n $notice ]] && break
  sleep 0.1
done
[[ -n $notice ]] || { echo "no notice appeared" >&2; cat "$work/run.out" >&2; exit 1; }
sleep 0.5
mkdir -p "$(dirname "$output")"
import -window "$notice" "$output"
mogrify -strip "$output"
echo "$output"
