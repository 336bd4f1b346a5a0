#!/usr/bin/env bash
# A throwaway single-node Slurm on this machine, for trying a job script
# before a cluster sees it. Everything it makes (configuration, key, state,
# spool, logs, process ids) lives in one folder; nothing under /etc is read
# or written, and the daemons talk over the loopback address only.
#
#   sudo tools/local-slurm.sh start DIR   # prints the SLURM_CONF line to export
#   sudo tools/local-slurm.sh stop DIR
#
# Needs root (slurmd starts jobs as their users) and Debian's munge,
# slurmctld, slurmd and slurm-client. start exits 1 with the reason when a
# daemon cannot start, after stopping the ones it started.
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action="$1"
dir="$2"

# Each daemon runs in the foreground as a child of this script, so the process
# id recorded is the daemon's own, not a parent's that forked it.
launch() {
    local name="$1"; shift
    "$@" >"$dir/log/$name.out" 2>&1 </dev/null &
    echo $! >"$dir/run/$name.pid"
}

stop() {
    local name pid jobs
    # Jobs first, while the daemons can still end them: a job's processes
    # would outlive slurmd.
    if [ -f "$dir/run/slurmctld.pid" ] && [ -f "$dir/slurm.conf" ]; then
        export SLURM_CONF="$dir/slurm.conf"
        jobs="$(squeue -h -o %A 2>/dev/null || true)"
        if [ -n "$jobs" ]; then
            # shellcheck disable=SC2086
            scancel $jobs 2>/dev/null || true
            for _ in $(seq 100); do
                [ -z "$(squeue -h -o %A 2>/dev/null)" ] && break
                sleep 0.1
            done
        fi
    fi
    for name in slurmd slurmctld munged; do
        [ -f "$dir/run/$name.pid" ] || continue
        pid=$(cat "$dir/run/$name.pid")
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        # Only a daemon still there: the number of one gone may be another's by now.
        kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid" 2>/dev/null || true; }
        rm -f "$dir/run/$name.pid"
    done
}

fail() {
    echo "local Slurm: $1" >&2
    for log in "$dir"/log/*; do
        [ -s "$log" ] && { echo "--- $log" >&2; tail -n 15 "$log" >&2; }
    done
    stop
    exit 1
}

wait_for() {
    local what="$1"; shift
    for _ in $(seq 150); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    fail "$what did not come up within 30 seconds"
}

start() {
    [ "$(id -u)" -eq 0 ] || { echo "local Slurm: needs root (slurmd runs jobs as their users)" >&2; exit 1; }
    local tool
    for tool in mungekey munged slurmctld slurmd sbatch sinfo; do
        command -v "$tool" >/dev/null || { echo "local Slurm: $tool is not installed" >&2; exit 1; }
    done
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
    local pidfile
    for pidfile in "$dir"/run/*.pid; do
        [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null &&
            { echo "local Slurm: already running in $dir; stop it first" >&2; exit 1; }
    done
    # munged refuses a socket in a folder not everyone may enter.
    chmod 755 "$dir"
    mkdir -p "$dir/munge" "$dir/state" "$dir/spool" "$dir/log" "$dir/run"
    chmod 755 "$dir/munge"
    rm -f "$dir/munge/munge.key"
    mungekey --create --keyfile="$dir/munge/munge.key"

    local node cpus controller_port node_port
    node="$(hostname -s)"
    cpus="$(nproc)"
    controller_port="$("$(dirname "$0")/free-port.sh")"
    node_port="$("$(dirname "$0")/free-port.sh")"
    cat >"$dir/slurm.conf" <<EOF
ClusterName=ormic
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$controller_port
SlurmdPort=$node_port
CommunicationParameters=NoCtldInAddrAny,NoInAddrAny
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/munge/munge.socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/run/slurmctld.daemon.pid
SlurmdPidFile=$dir/run/slurmd.daemon.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
ReturnToService=2
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=local Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF
    export SLURM_CONF="$dir/slurm.conf"

    launch munged munged --foreground --key-file="$dir/munge/munge.key" --socket="$dir/munge/munge.socket" \
        --pid-file="$dir/run/munged.daemon.pid" --log-file="$dir/log/munged.log" --seed-file="$dir/munge/seed"
    wait_for munged munge --socket="$dir/munge/munge.socket" --no-input
    launch slurmctld slurmctld -D -i -f "$SLURM_CONF"
    wait_for slurmctld scontrol ping
    launch slurmd slurmd -D -N "$node" -f "$SLURM_CONF"
    wait_for "the node" bash -c '[ "$(sinfo -h -N -o %t)" = idle ]'
    echo "export SLURM_CONF=$SLURM_CONF"
}

case "$action" in
    start) start ;;
    stop) dir="$(cd "$dir" && pwd)"; stop ;;
    *) usage ;;
esac
