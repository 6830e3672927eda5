#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and test, when they are missing.
set -euo pipefail

packages=(
    build-essential cmake ccache libsqlite3-dev clang libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-sqlite libqt6svg6
    qt6-translations-l10n qt6-qpa-plugins libgl-dev
    fonts-liberation2 libqpdf-dev pkg-config
    xvfb xauth poppler-utils libreoffice-writer-nogui
    openbox imagemagick xdotool python3-vobject
    libxlsxwriter-dev libxml2-utils python3-openpyxl python3-xlrd python3-html5lib libreoffice-calc-nogui
    python3-odf libzip-dev librsvg2-bin sqlite3 fonts-crosextra-carlito python3-docx unrtf locales
    iso-codes
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The exports are tested under a German locale (decimal comma in the C library's number formats).
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo_cmd[@]}" locale-gen
fi
