# Sourced by the scripts that need an X display for windows: start_virtual_display starts a
# virtual one (Xvfb) on whatever display number is free, exports DISPLAY, and leaves the server's
# process id in virtual_display_pid for the caller to end.
start_virtual_display() {
  local numbers
  numbers=$(mktemp)
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$numbers" 2>/dev/null &
  virtual_display_pid=$!
  for _ in $(seq 200); do
    [[ -s $numbers ]] && break
    sleep 0.05
  done
  if [[ ! -s $numbers ]]; then
    rm -f "$numbers"
    echo "the virtual display (Xvfb) did not start" >&2
    return 1
  fi
  export DISPLAY=:$(head -n 1 "$numbers")
  rm -f "$numbers"
}
