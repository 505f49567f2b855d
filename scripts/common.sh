# Shared by run, run-tests, .ci/run and scripts/take-pictures, which change to the project's root first.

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

# lay_out HOME: an installation in HOME. The programs are replaced; settings and data that are already there stay.
lay_out() {
    local home=$1 file
    mkdir -p "$home"
    cp -R --no-clobber build/release/installation/. "$home" || true
    for file in kqvw ordex qx.so webpane.so; do
        install "build/release/bin/$file" "$home"
    done
}
