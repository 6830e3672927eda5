#!/usr/bin/python3
# Writes generated200.vcf: 200 version 3.0 cards in the shape address books write them, with
# the variations an import meets (several e-mail addresses with and without preference,
# telephone types, birthdays with and without year, umlauts). Deterministic: run it again
# and the file is the same.
first = ["Anna", "Bernd", "Carla", "Dieter", "Elif", "Frank", "Gül", "Heinz", "Ilse", "Jürgen"]
last = ["Abel", "Bauer", "Çelik", "Dreher", "Eßer", "Fuchs", "Günther", "Hoß", "Ivanović", "Jahn",
        "Köhler", "Lorenz", "Maaß", "Nowak", "Özdemir", "Peters", "Quast", "Rößler", "Schulz", "Thiel"]
towns = [("10115", "Berlin"), ("20095", "Hamburg"), ("80331", "München"), ("50667", "Köln"),
         ("60311", "Frankfurt am Main"), ("70173", "Stuttgart"), ("04109", "Leipzig")]
streets = ["Hauptstraße", "Bahnhofstraße", "Gartenweg", "Am Markt", "Lindenallee", "Mühlgasse"]

lines = []
for i in range(1, 201):
    fn, ln = first[i % len(first)], last[i % len(last)]
    plz, town = towns[i % len(towns)]
    street = f"{streets[i % len(streets)]} {i}"
    mail = f"{fn.lower()}.{i}@beispiel.de".replace("ü", "ue").replace("ö", "oe")
    lines += ["BEGIN:VCARD", "VERSION:3.0", f"N:{ln};{fn};;;", f"FN:{fn} {ln}"]
    if i % 4 == 0:
        lines.append(f"ORG:{ln} GmbH;")
    lines.append(f"ADR;TYPE=WORK:;;{street};{town};;{plz};Deutschland")
    if i % 3 == 0:  # the second address is the preferred one
        lines.append(f"EMAIL;TYPE=INTERNET;TYPE=HOME:privat{i}@example.org")
        lines.append(f"EMAIL;TYPE=INTERNET;TYPE=WORK;TYPE=pref:{mail}")
    else:
        lines.append(f"EMAIL;TYPE=INTERNET;TYPE=WORK:{mail}")
    lines.append(f"TEL;TYPE=WORK,VOICE:+49 30 {100000 + i}")
    if i % 2 == 0:
        lines.append(f"TEL;TYPE=WORK,FAX:+49 30 {200000 + i}")
    if i % 5 == 0:
        lines.append(f"TEL;TYPE=CELL:+49 170 {300000 + i}")
    if i % 10 == 0:
        lines.append(f"BDAY:--{(i % 12) + 1:02d}{(i % 28) + 1:02d}")
    elif i % 7 == 0:
        lines.append(f"BDAY:{1950 + i % 50}-{(i % 12) + 1:02d}-{(i % 28) + 1:02d}")
    lines.append("END:VCARD")

with open("generated200.vcf", "w", encoding="utf-8", newline="") as f:
    f.write("\r\n".join(lines) + "\r\n")
