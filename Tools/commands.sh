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
    local package missing=()
    for package in $(sed 's/#.*//' packages.txt); do
        is_installed "$package" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    announce "Installing ${missing[*]}"
    if ((EUID == 0)); then
        apt_install "${missing[@]}"
    elif ! command -v sudo >/dev/null; then
        needs_root "it is not root, and sudo is not installed" "${missing[@]}"
    elif ! apt_install "${missing[@]}"; then
        needs_root "sudo or apt-get failed (see above)" "${missing[@]}"
    fi
}

# apt_install PACKAGE...: installs the packages, through sudo unless this is root.
apt_install() {
    local as_root=()
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update >&2 &&
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install --yes --no-install-recommends "$@" >&2
}

# needs_root WHY PACKAGE...: stops, saying why the packages could not be installed and how root installs them.
needs_root() {
    local why=$1
    shift
    {
        printf '\nThe Debian packages that %s needs cannot be installed by this user: %s.\n' "${0##*/}" "$why"
        printf 'Install them as root, for example with su (it asks for the root password), then run %s again:\n' "$0"
        printf '    su -c "apt-get update && apt-get install --no-install-recommends %s"\n' "$*"
    } >&2
    exit 1
}

# build PRESET [TARGET]
build() {
    announce "Building ($1)"
    cmake --preset "$1" --log-level=WARNING >/dev/null
    cmake --build --preset "$1" ${2:+--target "$2"} >&2
}

# start_server PRESET: starts the local game server on a loopback port, stops it when the script exits, and exports
# its address as MORIK_SERVER_URL, the setting the game takes its server's base address from. The port of the last
# run is asked for first, so that the addresses of downloaded bundles, by which the game's bundle cache knows them,
# stay the same from one run to the next; when it is taken, any free port serves.
start_server() {
    local folder="build/$1/Server"
    local last=""
    mkdir -p "$folder"
    [[ -s $folder/port ]] && last=$(<"$folder/port")
    # Nothing may answer on the last port (a connection there fails) for it to be asked for.
    if [[ $last =~ ^[0-9]+$ ]] && ! (exec 3<>"/dev/tcp/127.0.0.1/$last") 2>/dev/null &&
        launch_server "$1" --port "$last"; then
        :
    elif ! launch_server "$1"; then
        echo "The game server did not start; see its message above." >&2
        exit 1
    fi
    trap stop_server EXIT
    MORIK_SERVER_URL="http://127.0.0.1:$(<"$folder/port")/"
    export MORIK_SERVER_URL
}

# launch_server PRESET [ARGUMENTS...]: starts the server and waits for its port file; fails when the server ends first.
launch_server() {
    local folder="build/$1/Server"
    local preset=$1
    shift
    rm -f "$folder/port"
    "build/$preset/bin/GameServer" --content Content/Server --pages Content/Server/Pages \
        --bundles "build/$preset/Morik/Data/Bundles" --port-file "$folder/port" "$@" >&2 &
    server_pid=$!
    until [[ -s $folder/port ]]; do
        if ! kill -0 "$server_pid" 2>/dev/null; then
            wait "$server_pid" 2>/dev/null || true
            return 1
        fi
        sleep 0.05
    done
}

stop_server() {
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
}
