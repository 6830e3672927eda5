#!/usr/bin/env bash
# Writes the delimited files that LibreOffice makes of a spreadsheet of addresses, for the import
# tests: a flat OpenDocument spreadsheet (dates shown as DD.MM.YY, postcodes as text) saved
# headless as CSV with ";" and ",", in UTF-8 and in Windows-1252, with every text quoted and
# with quotes only where a value needs them. The results are kept in the project, so the tests
# never need LibreOffice (package libreoffice-calc-nogui).
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

row() { # Adrnr, then the texts; dates as ISO value and shown text pairs
    local nr="$1" name="$2" vorname="$3" firma="$4" strasse="$5" plz="$6" ort="$7"
    local geb="$8" gebShown="$9" datum="${10}" datumShown="${11}" bemerkung="${12}"
    cat <<ROW
   <table:table-row>
    <table:table-cell office:value-type="float" office:value="$nr"><text:p>$nr</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>$name</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>$vorname</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>$firma</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>$strasse</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>$plz</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>$ort</text:p></table:table-cell>
    <table:table-cell table:style-name="kurz" office:value-type="date" office:date-value="$geb"><text:p>$gebShown</text:p></table:table-cell>
    <table:table-cell table:style-name="kurz" office:value-type="date" office:date-value="$datum"><text:p>$datumShown</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>$bemerkung</text:p></table:table-cell>
   </table:table-row>
ROW
}

{
cat <<'HEAD'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <number:date-style style:name="TTMMJJ">
   <number:day number:style="long"/><number:text>.</number:text>
   <number:month number:style="long"/><number:text>.</number:text>
   <number:year/>
  </number:date-style>
  <style:style style:name="kurz" style:family="table-cell" style:data-style-name="TTMMJJ"/>
 </office:automatic-styles>
 <office:body>
  <office:spreadsheet>
   <table:table table:name="Adressen">
   <table:table-row>
HEAD
for title in Adrnr Name Vorname Firma Strasse PLZ Ort Geburtsdat Datum Bemerkung; do
    echo "    <table:table-cell office:value-type=\"string\"><text:p>$title</text:p></table:table-cell>"
done
echo "   </table:table-row>"
row 3 "Müller" "Jürg" "Müller &amp; Söhne AG" "Bahnhofstraße 3" "8001" "Zürich" \
    1964-05-12 12.05.64 2025-01-03 03.01.25 "Kunde seit 2019; zahlt pünktlich"
row 7 "Größ" "Ännchen" "" "Öschweg 1" "3000" "Bern" \
    1927-11-03 03.11.27 1998-06-15 15.06.98 "sagt &quot;Grüezi&quot;, nie &quot;Hallo&quot;"
row 12 "O'Neil" "" "Café Noël, Genève" "Rue du Marché 5" "1204" "Genève" \
    2000-02-29 29.02.00 2029-12-31 31.12.29 "Preis 12,50 €"
cat <<'TAIL'
   </table:table>
  </office:spreadsheet>
 </office:body>
</office:document>
TAIL
} >"$work/adressen.fods"

# Filter options: separator, text delimiter ("), character set (76 UTF-8, 1 Windows-1252),
# first line, column formats, language (1031 German), quote all text cells, detect special
# numbers, save cell contents as shown.
convert() { # name, options
    soffice --headless -env:UserInstallation=file://"$work/profile" \
        --convert-to "csv:Text - txt - csv (StarCalc):$2" --outdir "$work/out" "$work/adressen.fods" >/dev/null 2>&1
    cp "$work/out/adressen.csv" "lo_$1.csv"
}
convert semikolon_utf8_zitiert "59,34,76,1,,1031,true,false,true"
convert semikolon_cp1252 "59,34,1,1,,1031,false,false,true"
convert komma_utf8 "44,34,76,1,,1031,false,false,true"
convert komma_cp1252_zitiert "44,34,1,1,,1031,true,false,true"
