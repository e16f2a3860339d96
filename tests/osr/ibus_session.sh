#!/usr/bin/env bash
# Runs the given program with Qt's input method set to IBus: an IBus daemon of its own, on a
# session bus of its own, types with the US international layout's engine. Both end with the
# run; nothing is written outside a temporary folder.
set -euo pipefail
if [ "${1:-}" != "--in-session" ]; then
  exec dbus-run-session -- "$0" --in-session "$@"
fi
shift

run=$(mktemp -d)
daemon=
stop() {
  [ -z "$daemon" ] || kill "$daemon" 2>/dev/null || true
  wait || true
  rm -rf "$run"
}
trap stop EXIT

# The daemon writes its address there; the CLI and Qt read it.
export IBUS_ADDRESS_FILE="$run/address"
# Without a display: choosing an engine also runs setxkbmap, which must change no X server.
ibus_env=(env -u DISPLAY XDG_CONFIG_HOME="$run/config" XDG_CACHE_HOME="$run/cache")
"${ibus_env[@]}" ibus-daemon --single --panel=disable --emoji-extension=disable \
  --config=disable --address="unix:path=$run/ibus" </dev/null >"$run/daemon.log" 2>&1 &
daemon=$!

# The engine can be chosen once the daemon listens (it says nothing when it does); choosing
# it fails on setxkbmap, so the daemon is asked which engine it has.
engine=xkb:us:intl:eng
for _ in $(seq 1 1200); do
  "${ibus_env[@]}" ibus engine "$engine" >/dev/null 2>&1 || true
  if [ "$("${ibus_env[@]}" ibus engine 2>/dev/null)" = "$engine" ]; then
    QT_IM_MODULE=ibus "$@"
    exit
  fi
  if ! kill -0 "$daemon" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
echo "The IBus daemon does not start or has no engine $engine:" >&2
cat "$run/daemon.log" >&2
exit 1
