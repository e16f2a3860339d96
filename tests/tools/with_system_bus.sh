#!/usr/bin/env bash
# Runs the given program with a system message bus and a polkit daemon of its own, so that
# pkexec can ask polkit. In a mount namespace of the run's own, a new bus listens at the
# system bus's path and polkitd joins it: nothing outside sees either (an engine that joined
# a system bus aborts when the bus goes away), and both end with the run.
set -euo pipefail
if [ "${1:-}" != "--in-namespace" ]; then
  exec unshare --mount --propagation private "$0" --in-namespace "$@"
fi
shift

run=$(mktemp -d)
mkdir -m 0755 "$run/dbus"
pids=()
stop() {
  [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || true
  wait || true
  rm -rf "$run"
}
trap stop EXIT

cat >"$run/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
mkdir -p /run/dbus
mount --bind "$run/dbus" /run/dbus

# The bus prints its address once it listens, and nothing when it cannot start.
mkfifo "$run/listening"
dbus-daemon --config-file="$run/bus.conf" --nofork --nopidfile --print-address=3 \
  3>"$run/listening" </dev/null >"$run/bus.log" 2>&1 &
pids+=($!)
if ! read -r _ <"$run/listening"; then
  echo "The system message bus does not start:" >&2
  cat "$run/bus.log" >&2
  exit 1
fi
/usr/lib/polkit-1/polkitd --no-debug </dev/null >"$run/polkitd.log" 2>&1 &
pids+=($!)
if ! gdbus wait --system --timeout 120 org.freedesktop.PolicyKit1; then
  echo "polkitd does not join the bus:" >&2
  cat "$run/polkitd.log" >&2
  exit 1
fi
"$@"
