# scripts/run on a machine without apt-get, CMake or a C++ compiler: it names what is missing
# and stops with status 1, before any package step or build. ($1, the built program, is unused.)
set -u
repo=$(cd "$(dirname "$0")/../.." && pwd)
tools=$(mktemp -d)
trap 'rm -rf "$tools"' EXIT
for tool in bash dirname getconf; do ln -s "$(command -v "$tool")" "$tools/$tool"; done
output=$(env -u CXX PATH="$tools" bash "$repo/scripts/run" </dev/null 2>&1)
status=$?
fail() {
    printf 'scripts/run without apt-get: %s\n--- its output:\n%s\n' "$1" "$output" >&2
    exit 1
}
[ $status -eq 1 ] || fail "exit status $status, not 1"
for missing in "CMake 3.20 or later" "a C++20 compiler"; do
    grep -q -F "$missing" <<<"$output" || fail "'$missing' is not named"
done
! grep -q -i -E 'installing|apt-get update' <<<"$output" || fail "it tried to install packages"
exit 0
