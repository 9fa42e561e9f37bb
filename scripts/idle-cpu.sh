#!/usr/bin/env bash
# Measures how much of one core a program takes while it idles on a screen
# in the window backend: a copy of its game directory in a scratch folder,
# the script brings the program to the screen, then the process's CPU time
# (user + system, all its threads) is read from /proc over SECONDS.
#
#   scripts/idle-cpu.sh [options] PROGRAM SCRIPT [SECONDS]
#
#   --file NAME=TEXT  put a file in the scratch game directory (TEXT takes
#                     printf escapes: --file QUILPAP6.CFG='1\r\n0\r\n')
#   --max PCT         exit 1 when the share is above PCT
#   --settle MS       wait this long after the script's end before measuring
#                     (default 1000: the screen's first frames are drawn)
#
# The window is opened wherever SDL opens it: a real X server, Xvfb
# (xvfb-run -s "-screen 0 3840x2160x24" ...), or SDL_VIDEODRIVER=dummy.
# QP6_FULLSCREEN, SDL_AUDIODRIVER and the like pass through. Prints one line:
#   idle-cpu: PROGRAM SCRIPT: 0.42% of one core over 20.0 s
set -euo pipefail

max=""
settle_ms=1000
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --file) files+=("$2"); shift 2 ;;
    --max) max="$2"; shift 2 ;;
    --settle) settle_ms="$2"; shift 2 ;;
    --) shift; break ;;
    -*) echo "idle-cpu: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 [--file NAME=TEXT] [--max PCT] [--settle MS] PROGRAM SCRIPT [SECONDS]" >&2
  exit 2
fi
program="$(realpath "$1")"
script="$(realpath "$2")"
seconds="${3:-20}"
[ -x "$program" ] || { echo "idle-cpu: $program is not a program" >&2; exit 2; }
[ -f "$script" ] || { echo "idle-cpu: no script $script" >&2; exit 2; }

scratch="$(mktemp -d "${TMPDIR:-/tmp}/idle-cpu.XXXXXX")"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The shipped data beside the program (not its subfolders), then the extras.
find "$(dirname "$program")" -maxdepth 1 -type f ! -perm -u+x -exec cp {} "$scratch/" \;
for f in "${files[@]}"; do
  printf '%b' "${f#*=}" > "$scratch/${f%%=*}"
done
# The script with a snapshot at its end: its file says the screen is reached.
cp "$script" "$scratch/idle-cpu.script"
printf '\nsnap idle-cpu-reached\n' >> "$scratch/idle-cpu.script"

cd "$scratch"
XDG_CONFIG_HOME="$scratch/config" QP6_SCRIPT="$scratch/idle-cpu.script" \
  QP6_SNAPSHOTS="$scratch/snaps" "$program" > "$scratch/out.log" 2>&1 &
pid=$!

for _ in $(seq 600); do
  compgen -G "$scratch/snaps/idle-cpu-reached.*" > /dev/null && break
  kill -0 "$pid" 2>/dev/null || { echo "idle-cpu: the program ended early:" >&2; cat "$scratch/out.log" >&2; exit 1; }
  sleep 0.1
done
compgen -G "$scratch/snaps/idle-cpu-reached.*" > /dev/null ||
  { echo "idle-cpu: the script did not reach its end in 60 s" >&2; exit 1; }
sleep "$(awk -v ms="$settle_ms" 'BEGIN { print ms / 1000 }')"

# utime and stime: fields 14 and 15 of /proc/PID/stat, in clock ticks (the
# name in field 2 may hold blanks, so count from the closing parenthesis).
cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }
hz="$(getconf CLK_TCK)"
t0="$(date +%s.%N)"; c0="$(cpu_ticks)"
sleep "$seconds"
t1="$(date +%s.%N)"; c1="$(cpu_ticks)"
kill -0 "$pid" 2>/dev/null || { echo "idle-cpu: the program ended while measured" >&2; exit 1; }

share="$(awk -v c="$((c1 - c0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
  'BEGIN { printf "%.2f", 100 * c / hz / (t1 - t0) }')"
wall="$(awk -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.1f", t1 - t0 }')"
echo "idle-cpu: $(basename "$program") $(basename "$script"): $share% of one core over $wall s"
if [ -n "$max" ] && awk -v s="$share" -v m="$max" 'BEGIN { exit !(s > m) }'; then
  echo "idle-cpu: above the limit of $max%" >&2
  exit 1
fi
