#!/bin/sh
# The file systems the skin setup's failure paths are tried on, mounted on the machine that runs
# the Windows tests under Wine:
#   small_disks.sh mount DIR PROGRAM   DIR/small: a small file system of its own, to be filled;
#                                      DIR/read-only: a read-only one holding PROGRAM
#   small_disks.sh unmount DIR
# Mounting needs root; elsewhere this leaves plain folders and the tests that need these skip.
set -u
action=$1 dir=$2
case $action in
  mount)
    "$0" unmount "$dir"
    mkdir -p "$dir/small" "$dir/read-only" || exit 1
    [ "$(id -u)" -eq 0 ] || exit 0
    mount -t tmpfs -o size=4m tmpfs "$dir/small" || exit 0
    mount -t tmpfs -o size=4m tmpfs "$dir/read-only" || exit 0
    cp "$3" "$dir/read-only/" && mount -o remount,ro "$dir/read-only"
    ;;
  unmount)
    for m in "$dir/small" "$dir/read-only"; do
      if mountpoint -q "$m" 2>/dev/null; then umount "$m" || exit 1; fi
    done
    ;;
esac
exit 0
