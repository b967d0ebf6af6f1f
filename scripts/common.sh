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
