# Sourced by the benchmark scripts: the processes a script starts go into
# `pids`; stop_started ends them, the last started first, and waits for each.
pids=()
stop_started() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
}
