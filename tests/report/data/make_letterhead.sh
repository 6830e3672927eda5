#!/usr/bin/env bash
# Writes the letterhead fixture of the invoice print with LibreOffice (package
# libreoffice-writer-nogui): a small document with a bold name in colour, a centred paragraph and
# a PNG picture, converted headless to RTF. The result is kept in the project, so the tests
# never need LibreOffice.
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A 60 x 20 picture: a green bar on white.
convert -size 60x20 xc:white -fill '#00a050' -draw 'rectangle 0,5 59,14' "$work/mark.png"

cat >"$work/letterhead.html" <<'HTML'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Briefkopf</title></head>
<body style="font-family: 'Liberation Sans'; font-size: 10pt">
<p><b><span style="font-size: 16pt; color: #1f4e79">Holzwerk Brunner</span></b></p>
<p style="text-align: center">Schreinerei und Innenausbau</p>
<p>Sägestrasse 12, 6300 Zug <img src="mark.png" width="60" height="20" alt="Zeichen"></p>
</body></html>
HTML

cd "$work"
soffice --headless --infilter="HTML (StarWriter)" --convert-to rtf letterhead.html >/dev/null 2>&1
cd - >/dev/null
cp "$work/letterhead.rtf" letterhead-libreoffice.rtf
