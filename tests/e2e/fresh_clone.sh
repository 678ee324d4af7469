#!/usr/bin/env bash
# A newcomer's first steps in a fresh clone of the repository's committed state: the run command brings the
# window up on a virtual display, then the test command's build finds the whole suite and its tests run.
#
# Usage: fresh_clone.sh SOURCE_DIR WORK_DIR
#
# Why not the whole test command in the clone: the suite it runs holds this very check, so it would recurse,
# and it would run the sanitizer build and every test a second time. What a fresh clone can get wrong is
# covered without that:
#   1. scripts/run.sh, exactly as typed (packages, the "app" preset, start): its window must come up, and
#      its button must end it with 0.
#   2. then the test preset that scripts/test.sh runs, configured and built in the same clone after the
#      program's build: `ctest --preset test -N` must list unit, widget and fuzz-corpus tests and
#      `ctest --preset test-e2e -N` end-to-end ones, and the unit, widget and corpus tests must pass there. The end-to-end, asset and package tests are
#      left to the suite that runs this check.
# SMIRALUM_FRESH_CLONE_CHECK is set for everything started in the clone; this check skips itself (77)
# when it finds it, so nothing can start a check from inside a check.
# No stdin is read (CI runs it as root with none); everything the clone prints goes to WORK_DIR/*.log,
# whose end is shown on failure. The clone is removed when the check passes.
source "$(dirname "$0")/lib.bash"
source_dir=${1:?usage: fresh_clone.sh SOURCE_DIR WORK_DIR}
work_dir=${2:?usage: fresh_clone.sh SOURCE_DIR WORK_DIR}
exec </dev/null

if [ -n "${SMIRALUM_FRESH_CLONE_CHECK:-}" ]; then
  echo "skipped: already inside a fresh-clone check"
  exit 77
fi
export SMIRALUM_FRESH_CLONE_CHECK=1
command -v git >/dev/null || fail "git is missing (Debian package git)"
if ! git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  echo "skipped: $source_dir is not a git checkout, so there is nothing to clone"
  exit 77
fi

# The clone compiles what the suite's own build compiled: through ccache, with paths counted from the top
# of the source tree the clone lies in, most of it comes from the cache. What is checked is unchanged:
# configuring, generating, linking and running all happen in the clone.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$source_dir}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
clone=$work_dir/repo
rm -rf "$work_dir"
mkdir -p "$work_dir"
# The checkout may belong to another user than the one running the suite (root in CI).
git -c safe.directory='*' clone -q "$source_dir" "$clone" || fail "git clone of $source_dir failed"
echo "fresh clone of $(git -C "$clone" log -1 --format='%h %s' | cut -c1-72)"

# Shows the end of a log and fails.
fail_with_log() {
  echo "---- last lines of $2 ----" >&2
  tail -n 40 "$2" >&2 || true
  fail "$1"
}
# Runs a step in the clone with its output in a log; fails showing the log's end.
step() {
  local log=$work_dir/$1.log
  shift
  (cd "$clone" && "$@") >"$log" 2>&1 || fail_with_log "in the fresh clone, '$*' failed" "$log"
}

# ---- 1. the run command --------------------------------------------------------------------------------
start_display
started=$(now_ms)
# The run command builds before it starts, so the window may take as long as a first build does.
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$clone/scripts/run.sh" >"$work_dir/run.log" 2>&1 &
run_pid=$!
window_or_ended() { has_window Smiralum || has_ended $run_pid; }
poll 1800 window_or_ended || fail_with_log "scripts/run.sh showed no window within 30 minutes" "$work_dir/run.log"
has_window Smiralum || fail_with_log "scripts/run.sh ended without showing the window" "$work_dir/run.log"
echo "scripts/run.sh: window up after $((($(now_ms) - started) / 1000)) s"
win=$(window_named Smiralum)
read -r x y _ _ <<<"$(geometry "$win")"
xdotool mousemove $((x + 228 + 88)) $((y + 212 + 20)) click 1
wait_exit $run_pid
[ "$EXIT_CODE" = 0 ] || fail_with_log "the program started by scripts/run.sh ended with $EXIT_CODE" "$work_dir/run.log"

# ---- 2. the test preset, after the program's build -----------------------------------------------------
started=$(now_ms)
step configure cmake --preset test
step build cmake --build --preset test
echo "test preset configured and built after $((($(now_ms) - started) / 1000)) s"

# Counts the tests a test preset lists for a label ("" for all).
listed() {
  local args=(--preset "$1" -N)
  [ -n "$2" ] && args+=(-L "^$2\$")
  (cd "$clone" && ctest "${args[@]}") | sed -n 's/^Total Tests: //p'
}
total=$(($(listed test "" || echo 0) + $(listed test-e2e "" || echo 0)))
[ "$total" -gt 0 ] || fail "ctest lists no tests in the fresh clone"
for label in unit widget fuzz; do
  count=$(listed test $label || true)
  [ "${count:-0}" -gt 0 ] || fail "ctest lists no $label tests in the fresh clone"
done
count=$(listed test-e2e e2e || true)
[ "${count:-0}" -gt 0 ] || fail "ctest lists no e2e tests in the fresh clone"
step ctest ctest --preset test -L '^(unit|widget|fuzz)$' -j "$(nproc)"
echo "fresh clone: $total tests listed; unit, widget and corpus tests pass"
rm -rf "$work_dir"
