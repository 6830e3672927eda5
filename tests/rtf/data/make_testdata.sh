#!/usr/bin/env bash
# Writes the RTF test data with LibreOffice (package libreoffice-writer-nogui): a small HTML
# document with the formats the reader must keep and a PNG picture, converted headless to RTF
# and to PDF, rendered to PNG (to compare with what the reader renders). The results are kept in the project,
# so the tests never need LibreOffice.
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A 40 x 20 picture: left half red, right half blue.
convert -size 20x20 xc:'#ff0000' -size 20x20 xc:'#0000ff' +append "$work/logo.png"

cat >"$work/letterhead.html" <<'HTML'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Briefkopf</title></head>
<body style="font-family: 'Liberation Sans'; font-size: 10pt">
<p style="text-align: center"><b><span style="font-size: 16pt; color: #1f4e79">Kolvane GmbH</span></b></p>
<p style="text-align: right"><i>kursiv</i> <u>unterstrichen</u> <s>durchgestrichen</s></p>
<p style="margin-left: 2cm; margin-right: 1cm; text-indent: 1cm">Eingerückter Absatz: äöüß €</p>
<ul>
<li>Erster Punkt</li>
<li>Zweiter Punkt</li>
</ul>
<ol>
<li>Eins</li>
<li>Zwei</li>
</ol>
<p style="text-align: justify"><span style="font-size: 8pt">Klein</span> <img src="logo.png" width="76" height="38" alt="Logo"></p>
</body></html>
HTML

# The same picture floating at the right margin: LibreOffice writes it as a shape.
cat >"$work/floating.html" <<'HTML'
<!DOCTYPE html>
<html><head><meta charset="utf-8"></head><body>
<p><img src="logo.png" align="right" width="76" height="38" alt="Logo">Briefkopf mit Logo rechts</p>
<p>Zweite Zeile</p>
</body></html>
HTML

cd "$work"
soffice --headless --infilter="HTML (StarWriter)" --convert-to rtf letterhead.html floating.html >/dev/null 2>&1
soffice --headless --convert-to pdf letterhead.rtf >/dev/null 2>&1
pdftoppm -png -r 96 -singlefile letterhead.pdf letterhead
cd - >/dev/null
cp "$work/letterhead.rtf" libreoffice-letterhead.rtf
cp "$work/letterhead.png" libreoffice-letterhead.png
cp "$work/floating.rtf" libreoffice-floating.rtf
