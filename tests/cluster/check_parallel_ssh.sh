#!/usr/bin/env bash
# The README's GNU parallel over ssh, as the README writes it, against an sshd
# of this test's own on the loopback address. The two hosts are this machine
# under two names, each logging in to a home folder of its own as separate
# machines would; the merge must be the whole batch.
# Usage: check_parallel_ssh.sh ORMIC_ARENA SOURCE_DIR
set -euo pipefail
ARENA="$1"
SOURCE="$2"
source "$(dirname "$0")/common.sh"

recipe="$(readme_block '^parallel -S ')"
[ -n "$recipe" ] || fail "no GNU parallel over ssh in the README's \"Beyond one machine\""
recipe="$(shrink "$recipe" "host1,host2" "localhost,127.0.0.1" "--runs 100000" "--runs 200 --turns 100")"
shards="$(grep -o -- '--shard {}/[0-9]*' <<<"$recipe" | cut -d/ -f2 || true)"
[ -n "$shards" ] || fail "the README's recipe names no number of shards"

[ "$(id -u)" -eq 0 ] || skip "an sshd of the test's own needs root"
for tool in /usr/sbin/sshd ssh ssh-keygen rsync parallel; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

ssh_dir="$SCRATCH/ssh"
mkdir -p "$ssh_dir" "$SCRATCH/hosts/localhost" "$SCRATCH/hosts/127.0.0.1"
ssh-keygen -q -t ed25519 -N '' -C ormic-test-host -f "$ssh_dir/host_key"
ssh-keygen -q -t ed25519 -N '' -C ormic-test-user -f "$ssh_dir/user_key"
cp "$ssh_dir/user_key.pub" "$ssh_dir/authorized_keys"
port="$("$SOURCE/tools/free-port.sh")"

# The login of either host: its own home, ormic-arena on the PATH, the
# command the client sent run by the user's shell as sshd would; each login
# is counted, which shows the host was reached over ssh, not run locally.
cat >"$ssh_dir/login.sh" <<LOGIN
#!/bin/sh
case "\$ORMIC_TEST_HOST" in
    localhost|127.0.0.1) home="$SCRATCH/hosts/\$ORMIC_TEST_HOST" ;;
    *) echo "unknown host name" >&2; exit 1 ;;
esac
cd "\$home" || exit 1
echo login >>"$SCRATCH/logins-\$ORMIC_TEST_HOST"
HOME="\$home" PATH="$(dirname "$ARENA"):\$PATH" exec "\${SHELL:-/bin/sh}" -c "\$SSH_ORIGINAL_COMMAND"
LOGIN
chmod 755 "$ssh_dir/login.sh"

cat >"$ssh_dir/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $ssh_dir/host_key
PidFile $ssh_dir/sshd.pid
AuthorizedKeysFile $ssh_dir/authorized_keys
AuthenticationMethods publickey
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
AllowUsers $(id -un)
UsePAM no
StrictModes no
AcceptEnv ORMIC_TEST_HOST
ForceCommand $ssh_dir/login.sh
# A shell started by sshd reads the user's ~/.bashrc unless it is nested; that
# file is not the host under test and may take seconds a login.
SetEnv SHLVL=1
LogLevel VERBOSE
CONFIG

cat >"$ssh_dir/ssh_config" <<CONFIG
Host localhost
    SetEnv ORMIC_TEST_HOST=localhost
Host 127.0.0.1
    SetEnv ORMIC_TEST_HOST=127.0.0.1
Host *
    Port $port
    User $(id -un)
    IdentityFile $ssh_dir/user_key
    IdentitiesOnly yes
    UserKnownHostsFile $ssh_dir/known_hosts
    StrictHostKeyChecking yes
    BatchMode yes
CONFIG
echo "[localhost]:$port,[127.0.0.1]:$port $(cat "$ssh_dir/host_key.pub")" >"$ssh_dir/known_hosts"

# sshd wants its privilege separation folder; made here only if missing.
if [ ! -d /run/sshd ]; then
    mkdir -m 755 /run/sshd
    STOPS+=("rmdir /run/sshd")
fi
/usr/sbin/sshd -D -e -f "$ssh_dir/sshd_config" >"$ssh_dir/sshd.log" 2>&1 </dev/null &
sshd_pid=$!
STOPS=("kill $sshd_pid; wait $sshd_pid" "${STOPS[@]}")
# GNU parallel takes its ssh command and further options from the environment,
# so the README's line stays as written; the job log tells where each shard ran.
export PARALLEL_SSH="ssh -F $ssh_dir/ssh_config"
export PARALLEL="--joblog $SCRATCH/jobs.log"
for host in localhost 127.0.0.1; do
    for _ in $(seq 50); do
        $PARALLEL_SSH "$host" true 2>/dev/null && continue 2
        kill -0 "$sshd_pid" 2>/dev/null || break
        sleep 0.2
    done
    tail -n 20 "$ssh_dir/sshd.log"
    kill -0 "$sshd_pid" 2>/dev/null || skip "sshd could not be started here (its log above)"
    fail "the test's sshd did not let $host in (its log above)"
done

work="$SCRATCH/work"
copy_examples "$work"
cd "$work"
export PATH="$(dirname "$ARENA"):$PATH"
timeout 600 bash -e -c "$recipe" </dev/null >/dev/null || { tail -n 20 "$ssh_dir/sshd.log"; fail "the README's GNU parallel over ssh failed"; }
[ "$(awk 'NR > 1 && $7 == 0' "$SCRATCH/jobs.log" | wc -l)" -eq "$shards" ] || fail "not every shard ended well: $(cat "$SCRATCH/jobs.log")"
for host in localhost 127.0.0.1; do
    awk -v host="$host" 'NR > 1 && $2 == host { found = 1 } END { exit !found }' "$SCRATCH/jobs.log" ||
        fail "no shard was played on $host"
    [ "$(wc -l <"$SCRATCH/logins-$host")" -gt 1 ] || fail "$host was not reached over ssh"
    leftover="$(ls -A "$SCRATCH/hosts/$host")"
    [ -z "$leftover" ] || fail "--cleanup left files on $host: $leftover"
done
same_as_whole_batch "$work" examples/duel.json 200 100 42
