# Shared by ./run, ./test and .ci/run: installs what is missing and builds.
# Source it, then call ormic_build <build-dir> [extra cmake arguments].

ORMIC_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the build, the tests and the benchmarks need.
ORMIC_PACKAGES=(cmake ninja-build g++ lld ccache qt6-base-dev libgl-dev libbenchmark-dev
                nlohmann-json3-dev fonts-dejavu-core libcli11-dev parallel libpcg-cpp-dev libtbb-dev
                qt6-svg-dev clang libclang-rt-14-dev
                desktop-file-utils appstream shared-mime-info libglib2.0-bin libxml2-utils
                man-db file dpkg-dev lintian
                qt6-translations-l10n qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
                dbus at-spi2-core python3-pyatspi xvfb
                libglpk-dev libeigen3-dev libnlopt-dev
                munge slurmctld slurmd slurm-client openssh-server openssh-client rsync)

ormic_install() {
    local missing=()
    for p in "${ORMIC_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

# The compiler cache keys on paths relative to the checkout, so a fresh clone
# elsewhere finds what an earlier build compiled; it lives where ccache keeps
# it for this user (~/.cache/ccache), which the next run on this machine finds.
export CCACHE_BASEDIR="$ORMIC_ROOT" CCACHE_NOHASHDIR=true
# The tests' precompiled header is made in the same build that uses it; what
# ccache needs to cache the files compiled with it all the same.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# ormic_build DIR [CMAKE-OPTION...] [--target TARGET...]: configures DIR with
# the options and builds the targets given, or everything.
ormic_build() {
    local dir="$1"; shift
    local configure=() build=()
    while [ $# -gt 0 ]; do
        if [ "$1" = --target ]; then
            build=("$@")
            break
        fi
        configure+=("$1")
        shift
    done
    cmake -S "$ORMIC_ROOT" -B "$ORMIC_ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${configure[@]}" >/dev/null
    cmake --build "$ORMIC_ROOT/$dir" "${build[@]}"
}
