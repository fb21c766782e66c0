#!/usr/bin/env bash
# rhombic-calc's --output over an existing file on a file system that is full, or that fills
# up part of the way through the write: the run ends with status 1 and one line naming the
# file, the old file is there byte for byte, and no temporary file is left beside it. Then,
# with room again, the same run replaces the file, so the test sees a write when there is one.
# The file system is a tmpfs of 64 KiB mounted for the test; skipped (77) where mounting is
# not allowed (no root, or a container without the right).
#   full_disk.sh RHOMBIC_CALC
set -euo pipefail
calc=$1
folder=$(mktemp -d "${TMPDIR:-/tmp}/rhombic-full-disk.XXXXXX")
mounted=no
cleanup() {
  [ $mounted = no ] || umount "$folder"
  rm -rf "$folder"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=64k,mode=0755 tmpfs "$folder" 2>/dev/null; then
  echo "skipped: a tmpfs cannot be mounted here (mount needs root and the right to mount)"
  exit 77
fi
mounted=yes
# the filler below writes into the tmpfs alone, and never more than its size
[ "$(stat -f -c %T "$folder")" = tmpfs ] || { echo "full_disk: $folder is not the tmpfs" >&2; exit 1; }
fail() {
  echo "full_disk: $*" >&2
  exit 1
}

# the sweep's CSV is about 26 KiB: more than the room left in the second case
sweep=(sweep --from 3.5 --to 29.7 --step 0.1 --max-width 150 --max-length 400 --format csv)
target=$folder/design.csv
cases=(
  "full:0"
  "fills-during-the-write:12"
)
for entry in "${cases[@]}"; do
  name=${entry%%:*}
  room_kib=${entry#*:}
  "$calc" design --frequency 14.2 --max-width 150 --max-length 400 --format csv >"$target"
  old=$(mktemp)
  cp "$target" "$old"
  # fill all but room_kib (tmpfs counts in 4 KiB pages)
  dd if=/dev/zero of="$folder/filler" bs=4k count=16 2>/dev/null || true
  if [ "$room_kib" -gt 0 ]; then
    truncate -s "-${room_kib}K" "$folder/filler"
  fi
  status=0
  err=$("$calc" "${sweep[@]}" --output "$target" 2>&1) || status=$?
  [ $status -eq 1 ] || fail "$name: exit status $status, not 1"
  [ "$err" = "rhombic-calc: $target could not be written: the disk is full" ] ||
    fail "$name: standard error is: $err"
  cmp -s "$old" "$target" || fail "$name: the old file was changed"
  left=$(cd "$folder" && ls -A | sort | tr '\n' ' ')
  [ "$left" = "design.csv filler " ] || fail "$name: the folder holds: $left"
  rm -f "$folder/filler" "$old"
  echo "$name: status 1, the old file kept byte for byte ($(stat -c %s "$target") bytes), nothing left beside it"
done

"$calc" "${sweep[@]}" --output "$target" || fail "with room: the run failed"
cmp -s <("$calc" "${sweep[@]}") "$target" || fail "with room: the file is not the sweep"
echo "with room: the file replaced by the sweep ($(stat -c %s "$target") bytes)"
