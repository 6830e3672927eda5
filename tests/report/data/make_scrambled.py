#!/usr/bin/python3
# Writes Verschluesselt.fr3: the built-in layout Auftrag1.fr3 with its page caption changed to
# "Blatt", scrambled with the program's default key. Run it again whenever Auftrag1.fr3 changes;
# tst_tfpr compares the unscrambled text with the built-in layout.
import pathlib

KEY = "Kv#7tQ2!mR9&z"
here = pathlib.Path(__file__).resolve().parent
plain = (here / "../../../src/report/templates/Auftrag1.fr3").read_text(encoding="utf-8")
plain = plain.replace("Seite: [Page#]", "Blatt [Page#]")
out = []
for p, ch in enumerate(plain, start=1):
    c = ord(ch)
    out.append(ch if c < 32 else chr(c ^ ((ord(KEY[p % len(KEY)]) % 31) + 1)))
(here / "Verschluesselt.fr3").write_text("".join(out), encoding="utf-8", newline="")
