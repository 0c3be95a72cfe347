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

# start_server PRESET: starts the local game server on a free loopback port, stops it when the script exits, and
# exports its address as MORIK_SERVER_URL, the setting the game takes its server's base address from.
start_server() {
    local folder="build/$1/Server"
    mkdir -p "$folder"
    rm -f "$folder/port"
    "build/$1/bin/GameServer" --content Content/Server --pages Content/Server/Pages \
        --bundles "build/$1/Morik/Data/Bundles" --port-file "$folder/port" >&2 &
    server_pid=$!
    trap stop_server EXIT
    until [[ -s $folder/port ]]; do
        if ! kill -0 "$server_pid" 2>/dev/null; then
            echo "The game server did not start; see its message above." >&2
            exit 1
        fi
        sleep 0.05
    done
    MORIK_SERVER_URL="http://127.0.0.1:$(<"$folder/port")/"
    export MORIK_SERVER_URL
}

stop_server() {
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
}
