# Sourced by the scripts that make pictures against the stand-in service:
# start_query_service BUILD DATA WORK [REQUEST_LOG] starts BUILD's query-service on a free loopback
# port with no rate limit, answering from the DATA file (and logging each request to REQUEST_LOG),
# adds its process id to the caller's pids, and sets service_pid and address (HOST:PORT).
start_query_service() {  # build data work [request-log]
  local arguments=(--listen 127.0.0.1:0 --rate-limit 0 --data "$2")
  [[ -z ${4:-} ]] || arguments+=(--log "$4")
  "$1/tools/query-service/query-service" "${arguments[@]}" >"$3/service.out" 2>&1 &
  service_pid=$!
  pids+=("$service_pid")
  address=
  for _ in $(seq 100); do
    address=$(sed -n 's/^listening on //p' "$3/service.out")
    [[ -n $address ]] && return 0
    sleep 0.05
  done
  echo "the stand-in service did not start" >&2
  return 1
}
