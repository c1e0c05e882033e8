#!/bin/bash
# Runs a command under a virtual X server of its own and stops the server
# afterwards; exits with the command's status.
# Usage: with_xvfb.sh COMMAND [ARG...]
#
# The server picks a free display number itself (-displayfd) and writes it
# once it accepts connections, so two servers started at once cannot take
# the same number (xvfb-run -a can give them one) and the command never
# starts before the server is up. -noreset keeps the server as it is when
# its last client leaves: a display probe that connects and leaves just
# before the window connects would otherwise make the window meet a server
# in the middle of its reset.
set -u
work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -noreset -nolisten tcp -screen 0 1280x1024x24 -displayfd 3 3> "$work/display" 2> "$work/server.log" &
server=$!
number=""
for _ in $(seq 1 600); do
  number=$(head -1 "$work/display" 2>/dev/null)
  [ -n "$number" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$number" ]; then
  echo "the virtual X server did not start:"
  cat "$work/server.log"
  exit 1
fi
DISPLAY=":$number" "$@"
