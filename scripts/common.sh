# Shared by the scripts in this folder, which source it. Leaves the shell in the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_packages=(cmake ninja-build g++ g++-mingw-w64-x86-64-posix libz-mingw-w64-dev nasm python3 googletest)
run_packages=(wine wine64 fonts-ipafont-gothic)
fuzz_packages=(clang-16 libclang-rt-16-dev llvm-16)
test_packages=(clang-format git libgmock-dev zlib1g-dev libbenchmark-dev zip locales xvfb xdotool openbox imagemagick
    pulseaudio pulseaudio-utils sox socat)

# Installs those of the named Debian packages that are missing.
install_packages() {
    local package missing=() as_root=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get -qq update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -qq install --no-install-recommends "${missing[@]}" >/dev/null
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING
    cmake --build "build/$preset" ${1:+--target} "$@"
}

# Points Wine at a prefix of the project's own, in which nothing asks for a download.
use_wine() {
    export WINEPREFIX=$PWD/build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe=;winemenubuilder.exe=d"
    [[ -f $WINEPREFIX/system.reg ]] && return
    mkdir -p "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1
    wineserver --wait
}

# Servers that a script starts for its tests, the last started last. The script ends them.
servers=()

# Waits up to a minute for a file from the server that was started last: `await -s FILE`.
await() {
    local tries
    for ((tries = 0; tries < 1200; ++tries)); do
        test "$@" && return
        kill -0 "${servers[-1]}" 2>/dev/null || break
        sleep 0.05
    done
    echo "A server for the tests did not start: $*" >&2
    return 1
}

# Starts an X display of its own, 1280 x 1024 at 24 bits, and points DISPLAY at it. FILE receives its number.
start_display() {
    local file=$1
    rm -f "$file"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$file" >/dev/null 2>&1 &
    servers+=($!)
    await -s "$file"
    DISPLAY=:$(<"$file")
    export DISPLAY
}
