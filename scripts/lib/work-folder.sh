# Sourced by the picture scripts: make_work_folder makes a temporary folder ($work) and arranges
# that, when the script ends, every process whose id it put in pids is ended and waited for and
# the folder removed.
make_work_folder() {
  work=$(mktemp -d)
  pids=()
  trap end_work_folder EXIT
}

end_work_folder() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
