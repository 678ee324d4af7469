#!/usr/bin/env bash
# The performance report: Smiralum beside a minimal Qt 6 window with the same two timers always on
# (bench/minimal_qt_window.cpp), both in one run on a private Xvfb, with the ratios and the targets.
#
# Usage: bench/report.sh [-n STARTS] [-b MINUTES] SMIRALUM [MINIMAL_QT_WINDOW]
#   SMIRALUM           the program, e.g. build/bench/app/smiralum (CMake preset "bench")
#   MINIMAL_QT_WINDOW  default: ../bench/minimal_qt_window beside the program's folder
#   -n STARTS          measured starts of each program (default 61, after one warm-up each)
#   -b MINUTES         busy minutes, each with both programs started afresh (default 3)
#
# What it measures (about 5 minutes with the defaults):
#   start-up   launch until the X server maps the program's window (reported by xev as it happens);
#              the two programs take turns; the median. One start varies by a fifth and more on a
#              virtual machine: the ratio of medians of 21 starts has a standard deviation of about
#              0.045 (resampled from 80 starts of each), of 61 starts about 0.023.
#   idle CPU   both launched side by side and left alone for 50 s. Smiralum's own trigger comes every
#              16 s and moves the face and the quote for about a second, so "at rest" is the time
#              between: 3..15, 19..31 and 35..47 s after launch (36 s), scaled to a minute. The whole
#              2..50 s, triggers included, is printed beside it.
#   busy CPU   both launched side by side again; every 2 s for 60 s, a click on each window (on
#              Smiralum's portrait, which starts a smile and a new quote); CPU over those 60 s. Each
#              busy minute has both programs running at once, so the two share whatever else the
#              machine did; the ratio shown is the median of the minutes' own ratios.
#   peak RSS   VmHWM at the end of a busy minute, the largest of them.
#   jitter     Smiralum logs its ticks (SMIRALUM_TICK_LOG) in the busy minutes: for each pair of
#              successive 40 ms ticks of one smile or growth, |interval - 40 ms|; the median and the
#              99th percentile over all the minutes.
# CPU is the run time of all threads from /proc/<pid>/task/*/schedstat (nanoseconds). Wall-clock
# figures: a measurement, never a test.
set -euo pipefail
# The private Xvfb of the end-to-end tests (start_display).
source "$(dirname "$0")/../tests/e2e/lib.bash"

starts=61
busy_runs=3
usage() { sed -n '5,9p' "$0" >&2; exit 2; }
while getopts "n:b:h" opt; do
    case $opt in
        n) starts=$OPTARG ;;
        b) busy_runs=$OPTARG ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
if [[ $# -lt 1 || $# -gt 2 ]]; then usage; fi
[[ $starts =~ ^[1-9][0-9]*$ ]] || { echo "report.sh: -n needs a count of at least 1" >&2; exit 2; }
[[ $busy_runs =~ ^[1-9][0-9]*$ ]] || { echo "report.sh: -b needs a count of at least 1" >&2; exit 2; }
smiralum=$(realpath -e "$1")
minimal=$(realpath -e "${2:-$(dirname "$smiralum")/../bench/minimal_qt_window}")
for exe in "$smiralum" "$minimal"; do
    [[ -x $exe ]] || { echo "report.sh: $exe is not an executable" >&2; exit 2; }
done
for tool in Xvfb xdpyinfo xev xprop xdotool stdbuf timeout awk; do
    command -v "$tool" >/dev/null || { echo "report.sh: $tool is missing (apt-get install xvfb x11-utils xdotool)" >&2; exit 2; }
done

# start_display sets an exit trap of its own, for Xvfb alone; the report's, set after it, ends Xvfb too.
start_display
work=$(mktemp -d /tmp/smiralum-report.XXXXXX)
sleeper=
started=()

cleanup() {
    local pid
    for pid in "${started[@]}" "$XVFB_PID" $sleeper; do kill -TERM "$pid" 2>/dev/null || true; done
    sleep 0.2
    for pid in "${started[@]}" "$XVFB_PID"; do
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now_us() {
    local t=${EPOCHREALTIME/[.,]/}
    echo $((10#$t))
}
stamp() {  # the moment, in microseconds, into the variable named $1 (no subshell: it is on the clock)
    local t=${EPOCHREALTIME/[.,]/}
    printf -v "$1" '%d' $((10#$t))
}
sleep_until() {
    local left=$(($1 - $(now_us)))
    if ((left > 0)); then
        sleep "$(printf '%d.%06d' $((left / 1000000)) $((left % 1000000)))" &
        sleeper=$!
        wait "$sleeper"
        sleeper=
    fi
}

launch() {  # $1 program, $2 its output; the pid in $launched
    "$1" >"$2" 2>&1 &
    launched=$!
    started+=("$launched")
}
stop() {
    local pid=$1 i p kept=()
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 40; ++i)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for p in "${started[@]}"; do [[ $p == "$pid" ]] || kept+=("$p"); done
    started=("${kept[@]}")
}
cpu_ns() {
    local total=0 t ns _
    for t in /proc/"$1"/task/*/schedstat; do
        read -r ns _ 2>/dev/null <"$t" || continue
        total=$((total + ns))
    done
    echo "$total"
}
vm_hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "inf" }'; }
alive() {
    kill -0 "$1" 2>/dev/null && return
    echo "report.sh: $2 ended early; its output:" >&2
    cat "$work/$2.log" >&2
    exit 1
}
# The window id of the visible window titled $1, waiting up to 20 s.
window_of() {
    local id i
    for ((i = 0; i < 400; ++i)); do
        id=$(timeout 2 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [[ -n $id ]] && { echo "$id"; return; }
        sleep 0.05
    done
    echo "report.sh: no window titled $1" >&2
    exit 1
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
cpu_model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
echo "Display $DISPLAY (Xvfb 1024x768x24); $(nproc) cores, $cpu_model; $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "load average at the start: $load_before"
echo "Smiralum: $smiralum"
echo "Minimal:  $minimal"
echo

# ---- Start-up ---------------------------------------------------------------------------------
# The moment a window is mapped comes from the X server itself: xev reports every map of a top-level
# window as it happens. Polling for the window instead (a search process started again and again)
# kept one core busy while the program under test was starting, and only saw the window on the next
# poll, a few milliseconds later.
exec {map_events}< <(exec stdbuf -oL xev -root -event substructure -event property 2>/dev/null)
watcher=$!
started+=("$watcher")
# Ready once it reports a change of one of the root window's properties.
watching=
for ((i = 0; i < 50 && !watching; ++i)); do
    xprop -root -f SMIRALUM_REPORT 8s -set SMIRALUM_REPORT "$i"
    while read -r -t 0.2 -u "$map_events" line; do
        if [[ $line == PropertyNotify* ]]; then watching=1; break; fi
    done
done
[[ -n $watching ]] || { echo "report.sh: xev does not report the display's events" >&2; exit 1; }
time_to_window() {  # $1 program, $2 exact title; milliseconds into $elapsed_ms
    local t0 t1= pid line
    stamp t0
    launch "$1" "$work/start.log"
    pid=$launched
    while read -r -t 20 -u "$map_events" line; do
        if [[ $line == MapNotify* ]]; then stamp t1; break; fi
    done
    if [[ -z $t1 ]] || ! timeout 2 xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; then
        echo "report.sh: no window titled $2 from $1; its output:" >&2
        cat "$work/start.log" >&2
        exit 1
    fi
    stop "$pid"
    elapsed_ms=$(awk -v us=$((t1 - t0)) 'BEGIN { printf "%.1f", us / 1000 }')
}
time_to_window "$smiralum" '^Smiralum$'
time_to_window "$minimal" '^MinimalQt$'
s_starts=()
m_starts=()
for ((i = 0; i < starts; ++i)); do
    time_to_window "$smiralum" '^Smiralum$'
    s_starts+=("$elapsed_ms")
    time_to_window "$minimal" '^MinimalQt$'
    m_starts+=("$elapsed_ms")
done
stop "$watcher"
exec {map_events}<&-
s_start=$(median "${s_starts[@]}")
m_start=$(median "${m_starts[@]}")
echo "start to visible window, ms: Smiralum ${s_starts[*]}"
echo "                             minimal  ${m_starts[*]}"

# ---- Both side by side: the idle run, then the busy run --------------------------------------
launch_pair() {  # sets $s_pid $m_pid $t0 (launch moment) and places the windows apart
    local extra_env=$1
    t0=$(now_us)
    if [[ -n $extra_env ]]; then
        env "$extra_env" "$smiralum" >"$work/smiralum.log" 2>&1 &
        launched=$!
        started+=("$launched")
    else
        launch "$smiralum" "$work/smiralum.log"
    fi
    s_pid=$launched
    launch "$minimal" "$work/minimal.log"
    m_pid=$launched
    s_win=$(window_of '^Smiralum$')
    m_win=$(window_of '^MinimalQt$')
    xdotool windowmove "$s_win" 0 0
    xdotool windowmove "$m_win" 520 0
}
at() { sleep_until $((t0 + $1 * 1000000)); }

# Idle: rest windows between Smiralum's own triggers.
launch_pair ""
declare -A rest_ns=([s]=0 [m]=0)
for window in "3 15" "19 31" "35 47"; do
    read -r from to <<<"$window"
    at "$from"
    s0=$(cpu_ns "$s_pid"); m0=$(cpu_ns "$m_pid")
    at "$to"
    alive "$s_pid" smiralum; alive "$m_pid" minimal
    rest_ns[s]=$((rest_ns[s] + $(cpu_ns "$s_pid") - s0))
    rest_ns[m]=$((rest_ns[m] + $(cpu_ns "$m_pid") - m0))
    if [[ $from == 3 ]]; then s_all0=$s0; m_all0=$m0; fi
done
at 50
s_all=$(($(cpu_ns "$s_pid") - s_all0))
m_all=$(($(cpu_ns "$m_pid") - m_all0))
stop "$s_pid"; stop "$m_pid"
per_min_ms() { awk -v ns="$1" -v s="$2" 'BEGIN { printf "%.2f", ns / 1e6 * 60 / s }'; }
s_idle=$(per_min_ms "${rest_ns[s]}" 36); m_idle=$(per_min_ms "${rest_ns[m]}" 36)
s_whole=$(per_min_ms "$s_all" 47); m_whole=$(per_min_ms "$m_all" 47)

# Busy: a click on each window every 2 s for a minute, with both programs started afresh for each
# of the runs; Smiralum logs its ticks. Which aphorisms come up, and so how many sizes and letters
# are drawn for the first time, differs from run to run: one minute alone says little.
busy_ratios=()
s_busy_runs=()
m_busy_runs=()
s_hwm=0
m_hwm=0
for ((run = 1; run <= busy_runs; ++run)); do
    launch_pair "SMIRALUM_TICK_LOG=$work/ticks.$run.log"
    at 2
    s0=$(cpu_ns "$s_pid"); m0=$(cpu_ns "$m_pid")
    for ((k = 0; k < 30; ++k)); do
        at $((2 + 2 * k))
        xdotool mousemove 60 100 click 1 mousemove 580 100 click 1
    done
    at 62
    alive "$s_pid" smiralum; alive "$m_pid" minimal
    s_ms=$(per_min_ms $(($(cpu_ns "$s_pid") - s0)) 60); m_ms=$(per_min_ms $(($(cpu_ns "$m_pid") - m0)) 60)
    s_busy_runs+=("$s_ms"); m_busy_runs+=("$m_ms"); busy_ratios+=("$(ratio "$s_ms" "$m_ms")")
    s_hwm=$(awk -v a="$s_hwm" -v b="$(vm_hwm_kb "$s_pid")" 'BEGIN { print (a > b) ? a : b }')
    m_hwm=$(awk -v a="$m_hwm" -v b="$(vm_hwm_kb "$m_pid")" 'BEGIN { print (a > b) ? a : b }')
    stop "$s_pid"; stop "$m_pid"
done
s_busy=$(median "${s_busy_runs[@]}")
m_busy=$(median "${m_busy_runs[@]}")
busy_ratio=$(median "${busy_ratios[@]}")
echo "CPU per busy minute, ms: Smiralum ${s_busy_runs[*]}"
echo "                         minimal  ${m_busy_runs[*]}"
echo "                         ratios   ${busy_ratios[*]}"

# Intervals between successive 40 ms ticks of one run (not across a rest, when the timer was parked,
# nor from one program's log into the next), in microseconds off 40 ms. A late tick sets the next
# one 40 ms after itself, so a pair can be 41 ms apart on the program's millisecond clock and still
# be one step.
tick_logs=("$work"/ticks.*.log)
read -r jitter_n jitter_med jitter_p99 < <(awk 'FNR == 1 { have = 0 } $1 == 40 {
        if (have && $2 - due < 80) { d = $3 - us - 40000; print (d < 0 ? -d : d) }
        have = 1; due = $2; us = $3 }' "${tick_logs[@]}" | sort -g |
    awk '{ v[NR] = $1 } END {
        if (NR == 0) { print 0, "nan", "nan"; exit }
        p = int(0.99 * NR + 0.999999); if (p < 1) p = 1
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%d %.2f %.2f\n", NR, m / 1000, v[p] / 1000 }')
ticks_seen=$(cat "${tick_logs[@]}" | awk '$1 == 40' | wc -l)

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb * 1024 / 1e6 }'; }
echo "load average at the end: $load_after"
echo "40 ms ticks logged in the busy minutes: $ticks_seen; intervals between successive ticks: $jitter_n"
echo
printf '| %-44s | %10s | %10s | %7s | %7s |\n' "figure" Smiralum "minimal Qt" ratio target
printf '|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..46})" "------------" "------------" "---------" "---------"
row() { printf '| %-44s | %10s | %10s | %7s | %7s |\n' "$@"; }
row "start to visible window, median ms" "$s_start" "$m_start" "$(ratio "$s_start" "$m_start")" "<= 1.1"
row "peak RSS (VmHWM), MB" "$(mb "$s_hwm")" "$(mb "$m_hwm")" "$(ratio "$s_hwm" "$m_hwm")" "<= 1.3"
row "CPU per idle minute, ms" "$s_idle" "$m_idle" "$(ratio "$s_idle" "$m_idle")" "<= 0.1"
row "CPU per minute, own 16 s triggers included, ms" "$s_whole" "$m_whole" "$(ratio "$s_whole" "$m_whole")" ""
row "CPU per minute, a click every 2 s, ms" "$s_busy" "$m_busy" "$busy_ratio" "<= 1.2"
row "40 ms tick jitter, median ms" "$jitter_med" "" "" ""
row "40 ms tick jitter, 99th percentile ms" "$jitter_p99" "" "" "<= 5"
