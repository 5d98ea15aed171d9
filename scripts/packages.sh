# Sourced by the build scripts: install_missing PACKAGE... installs, with apt-get (through
# sudo when not root), those of Debian's packages that are not installed yet. Without root
# and without sudo that this user may use (sudo -n true fails) it names the command to run
# as root instead, and fails.
install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1 || ! sudo -n true >/dev/null 2>&1; then
            {
                echo "packages.sh: these Debian packages are missing: ${missing[*]}"
                echo "Installing them needs root and the package archive; as root, run:"
                echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
                echo "then run this script again."
            } >&2
            return 1
        fi
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
