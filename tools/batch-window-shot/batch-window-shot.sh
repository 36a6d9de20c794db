#!/usr/bin/env bash
# A picture of the Linux batch window during a run, for the README: a fleet of 20 plates checked a
# month ago with the command line, and today's round, begun with its first plate, continued with
# 开始 against the stand-in service. Eight plates are done with their changes, the ninth meets the
# rate-limit page and waits, the rest wait their turn. Real programs on a virtual display of its
# own, driven by key presses. Builds what it runs in the build folder, then prints the picture's
# path.
#
#   tools/batch-window-shot/batch-window-shot.sh [OUTPUT.png] [BUILD_DIR] [WINDOWS_BUILD_DIR]
#     defaults: docs/screenshots/linux-batch-window.png, build/linux
#     with WINDOWS_BUILD_DIR (build/windows) the window is the Windows one, under Wine; the
#     service and the command line stay the Linux build's.
#   ROSTER=1 tools/batch-window-shot/batch-window-shot.sh docs/screenshots/linux-batch-roster.png
#     the fleet is the office's roster (fleet.csv: a title row, then 部门, 车牌号, 司机), whose
#     columns show beside the plate.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
source scripts/lib/display.sh
source scripts/lib/query-service.sh
source scripts/lib/work-folder.sh
source scripts/lib/window-facts.sh
output=$(realpath -m "${1:-docs/screenshots/linux-batch-window.png}")
build=${2:-build/linux}
windows_build=${3:-}
cmake --build "$build" -j 2 --target violation-query-batch violation-query-cli query-service >/dev/null
[[ -z $windows_build ]] || cmake --build "$windows_build" -j 2 --target violation-query-batch >/dev/null
load_window_facts "$build"

make_work_folder

# The times the records carry are Beijing time, as a user's would be.
export TZ=Asia/Shanghai LANG=C.UTF-8

plates=$(cat <<'LIST'
京A12345
京B88888
津C00001
沪D54321
粤B12345
川A00001
浙A11111
苏E20817
鲁F63025
豫G31790
鄂H52846
湘J70315
闽K19264
皖L83507
冀M46128
辽N95073
陕P28461
渝Q60382
赣R37915
桂S14650
LIST
)
departments=(销售部 销售部 行政部 行政部 租赁一部 租赁一部 租赁一部 租赁二部 租赁二部 租赁二部
  租赁二部 租赁三部 租赁三部 租赁三部 维修部 维修部 财务部 财务部 总经办 总经办)
drivers=(张伟 王芳 李娜 刘洋 陈静 杨磊 赵敏 黄强 周杰 吴婷 徐磊 孙丽 马超 朱琳 胡军 郭鹏 何雪 高峰
  林涛 罗勇)
if [[ -n ${ROSTER:-} ]]; then
  list=fleet.csv
  {
    echo "某某汽车租赁有限公司 车辆登记表,,"
    echo "部门,车牌号,司机"
    i=0
    while read -r plate; do
      echo "${departments[i]},$plate,${drivers[i]}"
      i=$((i + 1))
    done <<<"$plates"
  } >"$work/$list"
else
  list=fleet.txt
  echo "$plates" >"$work/$list"
fi
# A month ago, and now: some counts went up, one down, most stayed; the ninth plate meets the
# rate-limit page this time.
earlier_counts=(3 10 1 7 25 2 0 4 2 0 5 1 0 3 6 0 2 1 0 4)
current_counts=(3 12 1 5 27 2 0 4 rate-limit 0 5 2 0 3 6 0 2 1 0 4)
counts_file() {  # name counts...
  local name=$1 i=0 plate
  shift
  local counts=("$@")
  while read -r plate; do
    echo "${plate:0:1} ${plate:1} ${counts[i]}"
    i=$((i + 1))
  done <<<"$plates" >"$work/$name"
}
counts_file earlier.txt "${earlier_counts[@]}"
counts_file current.txt "${current_counts[@]}"

# The round a month ago: the command line's records, their times moved back 30 days.
start_query_service "$build" "$work/earlier.txt" "$work" "$work/requests.log"
"$build/cli/violation-query-cli" --service "$address" --batch "$work/$list" \
  --out "$work/fleet.results.csv" --pause 0 2>/dev/null
kill "$service_pid" && wait "$service_pid" 2>/dev/null || true
sed -i "s/$(date +%F)T/$(date -d '30 days ago' +%F)T/g" "$work/fleet.results.csv"

: >"$work/requests.log"
start_query_service "$build" "$work/current.txt" "$work" "$work/requests.log"
# Today's round, begun with the first plate.
head -n 1 <<<"$plates" >"$work/first.txt"
"$build/cli/violation-query-cli" --service "$address" --batch "$work/first.txt" \
  --out "$work/fleet.results.csv" --new-round 2>/dev/null
start_virtual_display
pids+=("$virtual_display_pid")
if [[ -n $windows_build ]]; then
  # The list by the path Wine gives the Unix one, on drive Z:. Beijing time written as the
  # Windows C runtime reads TZ, which knows no zone names.
  TZ=CST-8 scripts/wine-run "$windows_build/batch_window/win32/violation-query-batch.exe" \
    --service "$address" "Z:${work//\//\\}\\$list" >"$work/window.out" 2>&1 &
else
  "$build/batch_window/qt/violation-query-batch" --service "$address" "$work/$list" \
    >"$work/window.out" 2>&1 &
fi
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$batch_window_title \\(1/20\\)\$" |
  head -n 1)
[[ -n $window ]] || { echo "the window did not appear" >&2; cat "$work/window.out" >&2; exit 1; }
# Tall enough for all 20 rows (the Windows window opens so; Wine without a window manager keeps
# the size it asked for).
[[ -n $windows_build ]] || xdotool windowsize --sync "$window" "$([[ -n ${ROSTER:-} ]] && echo 1160 || echo 960)" 860
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5
# 打开名单… has the focus; one Tab reaches 开始.
xdotool key Tab space
# The ninth plate's query, answered with the rate-limit page; then a few seconds of the wait.
ninth=$(sed -n 9p <<<"$plates")
for _ in $(seq 300); do
  grep -q "txtVehicleNo=${ninth:1}" "$work/requests.log" && break
  sleep 0.1
done
grep -q "txtVehicleNo=${ninth:1}" "$work/requests.log" ||
  { echo "the run did not reach the ninth plate" >&2; exit 1; }
sleep 3
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
mogrify -strip "$output"  # no time stamps or other notes in the file
echo "$output"
