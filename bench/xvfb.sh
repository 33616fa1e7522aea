# Sourced by the benchmarks that run the game in a real window.
#
#   . "$root/bench/xvfb.sh"
#   start_xvfb                          # a private Xvfb at 1920 x 1080: sets DISPLAY, SDL_AUDIODRIVER
#                                       # (dummy) and xvfb_pid, which the caller's exit trap kills
#   bare_renderer_args GAME DATA_DIR    # bare_args: the renderer the game picks here, for a bare
#                                       # window beside it (--software where the game draws in software)
start_xvfb() {
    local display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY="$display" SDL_AUDIODRIVER=dummy
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
    sleep 0.3
}

bare_renderer_args() {
    local probe
    bare_args=()
    probe="$("$1" --frames 1 --data-dir "$2" 2>&1 || true)"
    if grep -qi "drawing in software\|software renderer" <<< "$probe"; then bare_args=(--software); fi
}
