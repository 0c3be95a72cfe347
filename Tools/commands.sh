# What ./run, ./check and ./bench share. Progress goes to standard error, so results can be piped.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

announce() {
    printf '\n== %s\n' "$*" >&2
}

is_installed() {
    [[ "$(dpkg-query --show --showformat='${db:Status-Status}\n' "$1" 2>/dev/null)" == installed* ]]
}

install_packages() {
    local package missing=() as_root=()
    for package in $(sed 's/#.*//' packages.txt); do
        is_installed "$package" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    announce "Installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install --yes --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET]
build() {
    announce "Building ($1)"
    cmake --preset "$1" --log-level=WARNING >/dev/null
    cmake --build --preset "$1" ${2:+--target "$2"} >&2
}
