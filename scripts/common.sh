# Shared by run, run-tests, .ci/run, scripts/take-pictures and scripts/check-package, which change to the
# project's root first.

install_missing_packages() {
    local missing=() package as_root=()
    for package in $(grep -v '^#' scripts/packages.txt); do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]: with JOBS set, on that many cores only.
build() {
    local preset=$1
    shift
    install_missing_packages
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING
    cmake --build "build/$preset" --parallel "${JOBS:-$(nproc)}" --target "${@:-all}"
}

# launch [OPTION...] COMMAND...: scripts/kqv-launcher on the release build, which it copies into an installation.
launch() {
    scripts/kqv-launcher --programs build/release/bin --copy "$@"
}

# lay_out HOME: an installation in HOME. The programs are replaced; settings and data that are already there stay.
lay_out() {
    launch --home "$1" lay-out
}

# make_package: the Debian package of the release build (or of $PRESET's), into build/package.
make_package() {
    local preset=${PRESET:-release}
    build "$preset" programs package_icons
    rm -f build/package/kqv_*.deb
    cpack --config "build/$preset/CPackConfig.cmake" -B build/package >/dev/null
    ls build/package/kqv_*.deb
}
