#!/usr/bin/env bash
# Prints a TCP port of 127.0.0.1 that nothing listens on (a connection to it
# is refused), for a daemon started on the loopback address.
for _ in $(seq 100); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        echo "$port"
        exit 0
    fi
done
echo "no free port found on 127.0.0.1" >&2
exit 1
