# Sourced by the build and test scripts. `stage NAME COMMAND...` runs the command;
# when QB_STAGE_LOG names a file (scripts/ci-time sets it), it also appends one line
# "NAME WALL USER SYS EXIT" in seconds: the wall time and the CPU time of everything
# the command ran.
stage() {
    local name=$1
    shift
    if [ -z "${QB_STAGE_LOG:-}" ]; then
        "$@"
        return
    fi
    local t0 t1 before after rc=0
    t0=$(date +%s.%N)
    before=$(stage_cpu_ticks)
    "$@" || rc=$?
    after=$(stage_cpu_ticks)
    t1=$(date +%s.%N)
    awk -v n="$name" -v t0="$t0" -v t1="$t1" -v b="$before" -v a="$after" -v hz="$(getconf CLK_TCK)" -v rc="$rc" \
        'BEGIN { split(b, x, " "); split(a, y, " ");
                 printf "%s %.1f %.1f %.1f %d\n", n, t1 - t0, (y[1] - x[1]) / hz, (y[2] - x[2]) / hz, rc }' \
        >> "$QB_STAGE_LOG"
    return "$rc"
}

# The user and system CPU ticks of this shell's finished children (fields 16 and 17 of
# /proc/PID/stat, counted after the command name, which may hold spaces).
stage_cpu_ticks() {
    local stat
    stat=$(cat /proc/$$/stat)
    stat=${stat##*) }
    # After "pid (comm) " the fields start at 3: cutime is the 14th of them, cstime the 15th.
    set -- $stat
    echo "${14} ${15}"
}
