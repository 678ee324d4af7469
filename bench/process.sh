#!/usr/bin/env bash
# Whole-process figures of Smiralum on a private Xvfb, each beside the smallest Qt window of its size.
#
# Usage: bench/process.sh [-n STARTS] [-c CPU_RUNS] SMIRALUM [MINIMAL_QT_WINDOW]
#   SMIRALUM           the program, e.g. build/bench/app/Smiralum (CMake preset "bench")
#   MINIMAL_QT_WINDOW  the yardstick (bench/minimal_qt_window.cpp); default: ../bench/minimal_qt_window
#                      beside the program's folder, as a CMake build tree lays them out
#   -n STARTS          measured starts of each program (default 5; one unmeasured warm-up comes first)
#   -c CPU_RUNS        34-second CPU and memory runs (default 1)
#
# What it measures, and why this way:
#   start-up  launch until `xdotool search --onlyvisible` finds the window by its exact title, polled in
#             a tight loop; the two programs take turns so a busy moment on the machine hits both alike.
#             The poll itself costs a few milliseconds per round, the same for both programs. Beside
#             it, the CPU time the program had used by then (all threads, from schedstat), which
#             other load on the machine disturbs far less than the wall-clock time.
#   memory    VmHWM (peak resident set) 5 s after launch, and again at the end of the CPU run.
#   CPU       utime+stime of the whole process from /proc/<pid>/stat, over 2..12 s after launch (the
#             face and the quote are still then: the first run is over and the next trigger comes at
#             16 s) and over 2..34 s (two triggers, at 16 and 32 s). The clock ticks are 1/CLK_TCK s,
#             so over 10 s one tick is 0.1 % of a core; the column "exact" sums the nanosecond run
#             times of all threads from /proc/<pid>/task/*/schedstat instead.
# Wall-clock figures: this is a measurement, never a test (CTest does not run it).
set -euo pipefail

starts=5
cpu_runs=1
while getopts "n:c:h" opt; do
    case $opt in
        n) starts=$OPTARG ;;
        c) cpu_runs=$OPTARG ;;
        *) sed -n '3,9p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [[ $# -lt 1 || $# -gt 2 ]]; then sed -n '3,9p' "$0" >&2; exit 2; fi
if ! [[ $starts =~ ^[1-9][0-9]*$ && $cpu_runs =~ ^[0-9]+$ ]]; then
    echo "process.sh: -n needs a count of at least 1, -c a count of at least 0" >&2
    exit 2
fi
smiralum=$(realpath -e "$1")
minimal=$(realpath -e "${2:-$(dirname "$smiralum")/../bench/minimal_qt_window}")
for exe in "$smiralum" "$minimal"; do
    [[ -x $exe ]] || { echo "process.sh: $exe is not an executable" >&2; exit 2; }
done
for tool in Xvfb xdpyinfo xdotool timeout awk; do
    command -v "$tool" >/dev/null || { echo "process.sh: $tool is missing (apt-get install xvfb x11-utils xdotool)" >&2; exit 2; }
done

# The exact titles: Smiralum takes its title from its executable's name, the yardstick sets its own.
smiralum_title='^Smiralum$'
minimal_title='^MinimalQt$'
clk_tck=$(getconf CLK_TCK)

work=$(mktemp -d /tmp/smiralum-process.XXXXXX)
xvfb_pid=
started=()  # every program this script launched, so that none outlives it

cleanup() {
    local pid
    for pid in "${started[@]}" $xvfb_pid $sleeper; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    sleep 0.2
    for pid in "${started[@]}" $xvfb_pid; do
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Microseconds since the epoch, without forking (the start-up poll runs it hundreds of times).
now_us() {
    local t=${EPOCHREALTIME/[.,]/}
    echo $((10#$t))
}
# Sleeps until the moment $1 (microseconds since the epoch); returns at once when it has passed. The
# sleep runs in the background so that a signal is handled at once, not after up to 22 s.
sleeper=
sleep_until() {
    local left=$(($1 - $(now_us)))
    if ((left > 0)); then
        sleep "$(printf '%d.%06d' $((left / 1000000)) $((left % 1000000)))" &
        sleeper=$!
        wait "$sleeper"
        sleeper=
    fi
}

# ---- The display ------------------------------------------------------------------------------
# Xvfb picks a free display number itself and writes it once it accepts connections: no race with
# other servers on this machine (tests start their own).
start_display() {
    # -noreset: by default the server resets when its last client leaves, and a program that connects
    # just then is refused (seen here between the readiness probe and the first start).
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local deadline=$(($(now_us) + 10000000))
    until [[ -s $work/display ]] && grep -q '^[0-9]\+$' "$work/display"; do
        if ! kill -0 "$xvfb_pid" 2>/dev/null || (($(now_us) > deadline)); then
            echo "process.sh: Xvfb did not start:" >&2
            cat "$work/xvfb.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    export DISPLAY=":$(cat "$work/display")"
    until timeout 2 xdpyinfo >/dev/null 2>&1; do
        if (($(now_us) > deadline)); then echo "process.sh: display $DISPLAY does not answer" >&2; exit 1; fi
        sleep 0.05
    done
}

# ---- Programs ---------------------------------------------------------------------------------
# Starts $1 with its output in $2; the new pid is in $launched.
launch() {
    "$1" >"$2" 2>&1 &
    launched=$!
    started+=("$launched")
}
stop() {
    local pid=$1 i
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 40; ++i)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    local kept=() p
    for p in "${started[@]}"; do [[ $p == "$pid" ]] || kept+=("$p"); done
    started=("${kept[@]}")
}

# Milliseconds from launch of $1 until a visible window titled $2 exists, into $elapsed_ms, and the CPU
# time the program had used by then, into $cpu_ms (not printed: a command substitution's subshell would
# hide the pid from the clean-up); fails after 20 s or when the program ends first.
time_to_window() {
    local exe=$1 title=$2 log=$work/start.log
    local t0 t1 pid
    t0=$(now_us)
    launch "$exe" "$log"
    pid=$launched
    while :; do
        if timeout 2 xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; then
            t1=$(now_us)
            cpu_ms=$(awk -v ns="$(cpu_ns "$pid")" 'BEGIN { printf "%.1f", ns / 1e6 }')
            break
        fi
        if ! kill -0 "$pid" 2>/dev/null || (($(now_us) - t0 > 20000000)); then
            echo "process.sh: no window titled $title from $exe; its output:" >&2
            cat "$log" >&2
            stop "$pid"
            return 1
        fi
    done
    stop "$pid"
    elapsed_ms=$(awk -v us=$((t1 - t0)) 'BEGIN { printf "%.1f", us / 1000 }')
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# CPU ticks (utime+stime) of the process so far. The command name may hold spaces: fields are counted
# after its closing parenthesis, where utime and stime are the 12th and 13th.
cpu_ticks() {
    local stat rest f
    stat=$(<"/proc/$1/stat")
    rest=${stat##*) }
    read -ra f <<<"$rest"
    echo $((f[11] + f[12]))
}
# Nanoseconds on a CPU, summed over the process's threads.
cpu_ns() {
    local total=0 t ns _
    for t in /proc/"$1"/task/*/schedstat; do
        read -r ns _ 2>/dev/null <"$t" || continue  # a thread may end between the glob and the read
        total=$((total + ns))
    done
    echo "$total"
}
vm_hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# ---- Measuring ----------------------------------------------------------------------------------
start_display
echo "Display $DISPLAY (Xvfb 1024x768x24), $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "Smiralum: $smiralum"
echo "Minimal:  $minimal"
echo

# Start-up: one warm-up each (disk cache, font cache), then turns.
time_to_window "$smiralum" "$smiralum_title"
time_to_window "$minimal" "$minimal_title"
smiralum_starts=()
minimal_starts=()
smiralum_cpus=()
minimal_cpus=()
for ((i = 0; i < starts; ++i)); do
    time_to_window "$smiralum" "$smiralum_title"
    smiralum_starts+=("$elapsed_ms")
    smiralum_cpus+=("$cpu_ms")
    time_to_window "$minimal" "$minimal_title"
    minimal_starts+=("$elapsed_ms")
    minimal_cpus+=("$cpu_ms")
done
smiralum_start=$(median "${smiralum_starts[@]}")
minimal_start=$(median "${minimal_starts[@]}")
smiralum_cpu=$(median "${smiralum_cpus[@]}")
minimal_cpu=$(median "${minimal_cpus[@]}")
echo "start to visible window, ms:  Smiralum ${smiralum_starts[*]}"
echo "                              minimal  ${minimal_starts[*]}"
echo "CPU used by then, ms:         Smiralum ${smiralum_cpus[*]}"
echo "                              minimal  ${minimal_cpus[*]}"

# CPU and memory: both programs run side by side (both are idle most of the time, and two cores are
# enough for two idle programs); samples at 2, 5, 12 and 34 s after each one's launch.
percent() { awk -v d="$1" -v unit="$2" -v s="$3" 'BEGIN { printf "%.3f", 100 * d / unit / s }'; }
declare -A fig
measure_cpu_run() {
    local run=$1 name exe pid t0 tag
    local -A pids t0s tick2 ns2 tick12 ns12
    for name in smiralum minimal; do
        exe=${!name}
        t0s[$name]=$(now_us)
        launch "$exe" "$work/$name.log"
        pids[$name]=$launched
    done
    # Each program's samples at its own offsets; the launches are a few milliseconds apart.
    sample() {  # $1 = seconds after launch; sets the per-program figures for that moment
        for name in smiralum minimal; do
            sleep_until $((t0s[$name] + $1 * 1000000))
            pid=${pids[$name]}
            if ! kill -0 "$pid" 2>/dev/null; then
                echo "process.sh: $name ended early; its output:" >&2
                cat "$work/$name.log" >&2
                exit 1
            fi
            case $1 in
                2) tick2[$name]=$(cpu_ticks "$pid"); ns2[$name]=$(cpu_ns "$pid") ;;
                5) fig[$name,hwm5,$run]=$(vm_hwm_kb "$pid") ;;
                12) tick12[$name]=$(cpu_ticks "$pid"); ns12[$name]=$(cpu_ns "$pid")
                    fig[$name,idle,$run]=$(percent $((tick12[$name] - tick2[$name])) "$clk_tck" 10)
                    fig[$name,idle_ns,$run]=$(percent $((ns12[$name] - ns2[$name])) 1000000000 10) ;;
                34) fig[$name,full,$run]=$(percent $(($(cpu_ticks "$pid") - tick2[$name])) "$clk_tck" 32)
                    fig[$name,full_ns,$run]=$(percent $(($(cpu_ns "$pid") - ns2[$name])) 1000000000 32)
                    fig[$name,hwm34,$run]=$(vm_hwm_kb "$pid") ;;
            esac
        done
    }
    sample 2
    sample 5
    sample 12
    sample 34
    for name in smiralum minimal; do stop "${pids[$name]}"; done
}
for ((run = 0; run < cpu_runs; ++run)); do
    measure_cpu_run "$run"
    for name in smiralum minimal; do
        printf '%-8s run %d: CPU 2..12 s %s %% (exact %s %%), 2..34 s %s %% (exact %s %%), VmHWM %s kB at 5 s, %s kB at 34 s\n' \
            "$name" $((run + 1)) "${fig[$name,idle,$run]}" "${fig[$name,idle_ns,$run]}" "${fig[$name,full,$run]}" \
            "${fig[$name,full_ns,$run]}" "${fig[$name,hwm5,$run]}" "${fig[$name,hwm34,$run]}"
    done
done

# ---- The table ----------------------------------------------------------------------------------
# Memory in MB of 10^6 bytes (VmHWM's "kB" are 1024 bytes); with several runs each figure is the median.
med_of() {  # $1 program, $2 figure
    local vals=() r
    for ((r = 0; r < cpu_runs; ++r)); do vals+=("${fig[$1,$2,$r]}"); done
    median "${vals[@]}"
}
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb * 1024 / 1e6 }'; }
echo
printf '%-40s %10s %10s %8s %10s\n' "" Smiralum "minimal Qt" ratio target
ratio=$(awk -v a="$smiralum_start" -v b="$minimal_start" 'BEGIN { printf "%.2f", a / b }')
printf '%-40s %10s %10s %8s %10s\n' "start to visible window, median ms" "$smiralum_start" "$minimal_start" "$ratio" "<= 1.25"
# The CPU time is much less disturbed by other load on the machine than the wall-clock time above.
cpu_ratio=$(awk -v a="$smiralum_cpu" -v b="$minimal_cpu" 'BEGIN { printf "%.2f", a / b }')
printf '%-40s %10s %10s %8s %10s\n' "  CPU used by then, median ms" "$smiralum_cpu" "$minimal_cpu" "$cpu_ratio" ""
if ((cpu_runs > 0)); then
    printf '%-40s %10s %10s %8s %10s\n' "peak RSS (VmHWM) at 5 s, MB" "$(mb "$(med_of smiralum hwm5)")" "$(mb "$(med_of minimal hwm5)")" "" "< 40"
    printf '%-40s %10s %10s %8s %10s\n' "peak RSS (VmHWM) at 34 s, MB" "$(mb "$(med_of smiralum hwm34)")" "$(mb "$(med_of minimal hwm34)")" "" ""
    printf '%-40s %10s %10s %8s %10s\n' "CPU 2..12 s (idle), % of a core" "$(med_of smiralum idle)" "$(med_of minimal idle)" "" "< 0.4"
    printf '%-40s %10s %10s %8s %10s\n' "  exact (schedstat)" "$(med_of smiralum idle_ns)" "$(med_of minimal idle_ns)" "" ""
    printf '%-40s %10s %10s %8s %10s\n' "CPU 2..34 s (two triggers), % of a core" "$(med_of smiralum full)" "$(med_of minimal full)" "" ""
    printf '%-40s %10s %10s %8s %10s\n' "  exact (schedstat)" "$(med_of smiralum full_ns)" "$(med_of minimal full_ns)" "" ""
fi
