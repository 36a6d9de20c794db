# Sourced by the scripts that start Windows programs: how Wine runs them and where its prefix is.
# One prefix for all of them, build/wineprefix (or $WINEPREFIX when set), with the Chinese locale
# (ANSI code page 936), no debug chatter and no Mono or Gecko install prompts.
vq_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$vq_root/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8

# make_wine_prefix [--fresh]: makes the prefix when it is missing; --fresh throws away the one
# there first, so a run starts from what a new user has.
make_wine_prefix() {
  if [[ ${1:-} == --fresh ]]; then
    wineserver -k >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
  fi
  [[ -d $WINEPREFIX ]] && return 0
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  # The services installed by that boot (the Task Scheduler's among them) start only at the next
  # one, as on Windows after setup: end the install's session and boot once more. Its services
  # hold no output of the caller's, so a ctest reading a test's output never waits on them.
  wineserver -k >/dev/null 2>&1
  wineserver -w
  wineboot </dev/null >/dev/null 2>&1
  # A program that crashes ends at once with the fault's code and its registers on stderr: with
  # the debugger Wine names by default, it would wait on a crash dialog nobody sees, and then
  # end with 0.
  wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f \
    </dev/null >/dev/null 2>&1
}
