// vCard text: the lines written for a card, what cards of versions 2.1, 3.0 and 4.0 (and cards
// of writers that break the rules) read as, and the written cards as another project's parser
// (python3-vobject) reads them.
#include "vcard.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TstVCard : public QObject {
    Q_OBJECT
private slots:
    void emptyRecordWritesTheLeastLines();
    void writtenNameAddressAndBirthday_data();
    void writtenNameAddressAndBirthday();
    void valuesAreEscapedAndMarkedUtf8();
    void longLinesAreFoldedWithinCharacters();
    void writtenCardReadsBack();
    void readCases_data();
    void readCases();
    void realCards_data();
    void realCards();
    void missingEndEndsAtNextCard();
    void otherParserReadsWrittenCard();
    void fileBytesAreUtf8OrWestern();
    void mixedFileIsDecodedCardByCard();
    void foldInsideACharacter_data();
    void foldInsideACharacter();
};

namespace {
// Joins the pairs as item=value with '|' in their given order, so a comparison checks the reader's
// order as well as the values.
QString itemsText(const VCardItems &items)
{
    QStringList lines;
    for (const auto &[item, value] : items)
        lines.append(item + '=' + value);
    return lines.join('|');
}

// Wraps the lines in BEGIN and END with CR LF after each, as a written card ends.
QString card(const QStringList &lines)
{
    return "BEGIN:VCARD\r\n" + lines.join("\r\n") + "\r\nEND:VCARD\r\n";
}

// The values hold ';', ',', CR LF and a backslash to exercise escaping, and non-ASCII letters to
// force the charset mark; the URL and the telephone numbers stay plain ASCII.
const VCardItems kFull = {{"Company", "Bäckerei Müller; Söhne, Töchter"},
                          {"Name", "Müller"},
                          {"Firstname", "Jürgen"},
                          {"Street", "Hauptstraße 5"},
                          {"City", "Köln"},
                          {"Zip", "50667"},
                          {"Country", "Deutschland"},
                          {"TelHome", "+49 221 112233"},
                          {"TelWork", "+49 221 998877"},
                          {"Mobile", "+49 171 1234567"},
                          {"Fax", "+49 221 998878"},
                          {"EMail", "juergen@example.de"},
                          {"Url", "https://example.de/?a=1&b=2"},
                          {"Bday", "1970-01-31"},
                          {"Note", "Erste Zeile; zweite, dritte\r\nNeue Zeile \\ Ende"}};
} // namespace

void TstVCard::emptyRecordWritesTheLeastLines()
{
    // Empty items write no line, while N, FN and ADR are always written: N keeps its separator for
    // the empty first name, and ADR keeps its seven empty components.
    const QStringList lines = VCardLines({{"Company", ""}, {"Name", "Meier"}, {"TelHome", ""}});
    QCOMPARE(lines, QStringList({"BEGIN:VCARD", "VERSION:2.1", "N:Meier;", "FN:Meier", "ADR:;;;;;;", "END:VCARD"}));
}

void TstVCard::writtenNameAddressAndBirthday_data()
{
    QTest::addColumn<QStringList>("items"); // item=value
    QTest::addColumn<QStringList>("lines");  // lines the card holds
    // The title becomes the fourth N component and leads FN. An extra address line starting with
    // Postfach goes into the post-box component, the first of ADR.
    QTest::newRow("title, post box") << QStringList{"Name=Meier", "Firstname=Hans", "AddrTitle=Dr.", "AddrExtra=Postfach 12",
                                                     "Street=Weg 1", "City=Ulm", "Zip=89073", "Country=D"}
                                      << QStringList{"N:Meier;Hans;;Dr.", "FN:Dr. Hans Meier", "ADR:Postfach 12;;Weg 1;Ulm;;89073;D"};
    // Other extra address text goes into the extended-address component, the second of ADR.
    QTest::newRow("extended address") << QStringList{"Name=Meier", "AddrExtra=c/o Schmidt", "Street=Weg 1"}
                                      << QStringList{"N:Meier;", "FN:Meier", "ADR:;c/o Schmidt;Weg 1;;;;"};
    // Without a name, the company also fills FN, and N stays empty but present.
    QTest::newRow("company card") << QStringList{"Company=Meier AG"} << QStringList{"ORG:Meier AG", "N:;", "FN:Meier AG"};
    // A birthday without a year is written in the basic form --MMDD, and a full date in the
    // extended ISO form.
    QTest::newRow("birthday without year") << QStringList{"Name=X", "Bday=--02-03"} << QStringList{"BDAY:--0203"};
    QTest::newRow("birthday") << QStringList{"Name=X", "Bday=1970-02-03"} << QStringList{"BDAY:1970-02-03"};
}

void TstVCard::writtenNameAddressAndBirthday()
{
    QFETCH(QStringList, items);
    QFETCH(QStringList, lines);
    VCardItems given;
    for (const QString &item : items)
        given.append({item.section('=', 0, 0), item.section('=', 1)});
    const QStringList written = VCardLines(given);
    for (const QString &line : lines)
        QVERIFY2(written.contains(line), qPrintable(line + " not in " + written.join('|')));
    // What was written reads back as it was given.
    const QList<VCardRead> cards = ReadVCards(written.join("\r\n"));
    QCOMPARE(cards.size(), 1);
    // The rows list their items in the reader's order, so the round trip can be compared exactly.
    QCOMPARE(itemsText(cards[0].items), items.join('|'));
}

void TstVCard::valuesAreEscapedAndMarkedUtf8()
{
    const QStringList lines = VCardLines(kFull);
    // Non-ASCII values carry CHARSET=UTF-8. A ';' or ',' inside a single value is escaped with a
    // backslash, whereas in N and ADR ';' separates the components.
    QVERIFY(lines.contains("ORG;CHARSET=UTF-8:Bäckerei Müller\\; Söhne\\, Töchter"));
    QVERIFY(lines.contains("N;CHARSET=UTF-8:Müller;Jürgen"));
    QVERIFY(lines.contains("ADR;CHARSET=UTF-8:;;Hauptstraße 5;Köln;;50667;Deutschland"));
    // Telephone kinds are written as bare type parameters.
    QVERIFY(lines.contains("TEL;WORK:+49 221 998877"));
    QVERIFY(lines.contains("BDAY:1970-01-31"));
    QVERIFY(lines.contains("URL:https://example.de/?a=1&b=2")); // plain ASCII: no charset
    // CR LF in a note becomes the two characters \n, and a backslash is doubled.
    QVERIFY(lines.contains("NOTE:Erste Zeile\\; zweite\\, dritte\\nNeue Zeile \\\\ Ende"));
}

void TstVCard::longLinesAreFoldedWithinCharacters()
{
    // 100 'ä' need 200 UTF-8 bytes, so the note needs several folded lines.
    const QString note = QString("ä").repeated(100);
    const QStringList lines = VCardLines({{"Name", "X"}, {"Note", note}});
    const qsizetype first = lines.indexOf(QRegularExpression("^NOTE.*"));
    QVERIFY(first > 0);
    QString joined = lines[first];
    // Each continuation line begins with one space, which is dropped when joining; the limit of 75
    // is counted in UTF-8 bytes, not characters.
    for (qsizetype i = first + 1; lines[i].startsWith(' '); ++i) {
        QVERIFY(lines[i].toUtf8().size() <= 75);
        joined += lines[i].mid(1);
    }
    QVERIFY(lines[first].toUtf8().size() <= 75);
    // The rejoined text matching exactly proves that no fold split or lost a character.
    QCOMPARE(joined, "NOTE;CHARSET=UTF-8:" + note);
}

void TstVCard::writtenCardReadsBack()
{
    // The written lines are turned into file bytes, decoded as UTF-8 and read again as one card
    // that reached its END.
    const QList<VCardRead> cards = ReadVCards(QString::fromUtf8(VCardFileBytes(VCardLines(kFull))));
    QCOMPARE(cards.size(), 1);
    QVERIFY(cards[0].ended);
    VCardItems expected = kFull;
    // The reader gives a note's CR LF back as LF.
    for (auto &[item, value] : expected)
        value.replace("\r\n", "\n");
    // The reader gives the items in its own order.
    const QStringList order = {"Company", "Name", "Firstname", "Street", "City", "Zip", "Country", "TelHome",
                               "TelWork", "Mobile", "Fax", "EMail", "Url", "Bday", "Note"};
    VCardItems ordered;
    for (const QString &item : order)
        for (const auto &pair : expected)
            if (pair.first == item)
                ordered.append(pair);
    QCOMPARE(itemsText(cards[0].items), itemsText(ordered));
}

void TstVCard::readCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("items");
    // A line starting with a space or tab continues the previous one without that first character:
    // "  drei" adds " drei" and "\t vier" adds " vier".
    QTest::newRow("folded line") << card({"N:Meier;Hans", "NOTE:eins zwei", "  drei", "\t vier"})
                                 << "Name=Meier|Firstname=Hans|Note=eins zwei drei vier";
    // Without a declared encoding, '=' is literal, so URLs and notes holding '=' or "=ZZ" are kept
    // as they stand.
    QTest::newRow("url with = is not decoded")
        << card({"URL:http://example.de/?id=4F&x=20"}) << "Url=http://example.de/?id=4F&x=20";
    QTest::newRow("note 1+1=2") << card({"NOTE:1+1=2 =ZZ"}) << "Note=1+1=2 =ZZ";
    // Declared quoted-printable is decoded, and an encoded line break stays CR LF.
    QTest::newRow("declared quoted-printable")
        << card({"NOTE;ENCODING=QUOTED-PRINTABLE:M=C3=BCller=0D=0AZeile =3D ok"}) << "Note=Müller\r\nZeile = ok";
    // QUOTED-PRINTABLE may come as a bare parameter, and the named charset decodes the bytes.
    QTest::newRow("2.1 bare quoted-printable, latin-1")
        << card({"N;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:M=FCller;J=F6rg"}) << "Name=Müller|Firstname=Jörg";
    // Without a charset, decoded bytes that are not UTF-8 are read as Western text.
    QTest::newRow("quoted-printable without charset, not UTF-8")
        << card({"ORG;ENCODING=QUOTED-PRINTABLE:Gr=FC=DFe"}) << "Company=Grüße";
    // An '=' that is not followed by two hex digits stays as it is.
    QTest::newRow("quoted-printable with a stray =")
        << card({"NOTE;ENCODING=QUOTED-PRINTABLE:a=3Db =X1"}) << "Note=a=b =X1";
    // A trailing '=' joins the next line directly, with no fold space; the following N line starts
    // a new property again.
    QTest::newRow("soft line break")
        << card({"NOTE;ENCODING=QUOTED-PRINTABLE:ab=", "cd=", "ef", "N:X"}) << "Name=X|Note=abcdef";
    // A group prefix such as item1. is dropped before the property name is matched.
    QTest::newRow("property groups") << card({"item1.EMAIL;type=INTERNET:a@b.de", "item2.URL:http://x.de"})
                                     << "EMail=a@b.de|Url=http://x.de";
    // Backslash escapes are undone, and \n and \N both give a line feed.
    QTest::newRow("escapes") << card({"ORG:A\\, B\\; C\\\\D", "NOTE:x\\ny\\Nz"}) << "Company=A, B; C\\D|Note=x\ny\nz";
    // Additional names and suffixes are dropped. The post box and the extended address are
    // combined as "extended, box", and the region fills State.
    QTest::newRow("structured components")
        << card({"N:Meier;Hans;Peter;Dr.;jun.", "ADR;HOME:Postfach;c/o;Weg 1;Ulm;BW;89073;DE"})
        << "Name=Meier|Firstname=Hans|AddrTitle=Dr.|AddrExtra=c/o, Postfach|Street=Weg 1|City=Ulm|State=BW|"
           "Zip=89073|Country=DE";
    // A post box of digits alone gets "Postfach " put before it.
    QTest::newRow("a post box number")
        << card({"ADR:12;;Weg 1;Ulm;;;"}) << "AddrExtra=Postfach 12|Street=Weg 1|City=Ulm";
    // Several comma-separated prefixes are joined by a space.
    QTest::newRow("two prefixes") << card({"N:Meier;Hans;;Prof.,Dr.;"}) << "Name=Meier|Firstname=Hans|AddrTitle=Prof. Dr.";
    // Fax lines go to Fax and cell lines to Mobile; an untyped line then takes the still empty
    // work number.
    QTest::newRow("work fax goes to the fax")
        << card({"TEL;WORK;FAX:1", "TEL;TYPE=cell:2", "TEL:3"}) << "TelWork=3|Mobile=2|Fax=1";
    // Once Fax is taken, a further fax line is kept in Note with its kind in German.
    QTest::newRow("fax alone, home fax") << card({"TEL;FAX:1", "TEL;HOME;FAX:2", "TEL;HOME:3"})
                                         << "TelHome=3|Fax=1|Note=Fax (privat): 2";
    // A work fax never fills TelWork, so the second work fax goes to Note instead.
    QTest::newRow("a fax never takes the work telephone")
        << card({"TEL;WORK:1", "TEL;WORK;FAX:2", "TEL;TYPE=work,fax:3"})
        << "TelWork=1|Fax=2|Note=Fax (geschäftlich): 3";
    // Untyped and VOICE lines fill TelWork first, then TelHome, and any further one goes to Note.
    QTest::newRow("untyped fills work, then private")
        << card({"TEL:1", "TEL;VOICE:2", "TEL:3"}) << "TelHome=2|TelWork=1|Note=Telefon: 3";
    // Typed lines claim their slot before untyped ones are placed, so the untyped 1 falls back to
    // TelHome.
    QTest::newRow("typed lines before untyped ones")
        << card({"TEL:1", "TEL;TYPE=WORK:2"}) << "TelHome=1|TelWork=2";
    // Of two numbers of one kind, the preferred one fills the field and the other is noted.
    QTest::newRow("preferred telephone of a kind")
        << card({"TEL;TYPE=HOME:1", "TEL;TYPE=HOME;TYPE=pref:2"}) << "TelHome=2|Note=Telefon (privat): 1";
    // Pager and video lines never fill a telephone field; each is noted with its kinds, one per
    // line.
    QTest::newRow("non-voice lines into the notes")
        << card({"TEL;PAGER:9", "TEL;TYPE=work,video:8", "TEL:1"})
        << "TelWork=1|Note=Telefon (Pager): 9\nTelefon (geschäftlich, Video): 8";
    // Mobile wins even when the line is also typed as voice.
    QTest::newRow("iphone is mobile") << card({"TEL;type=IPHONE;type=CELL;type=VOICE:5"}) << "Mobile=5";
    // The tel: scheme is removed, and the ext parameter is appended after a hyphen.
    QTest::newRow("tel uri with extension")
        << card({"TEL;VALUE=uri;TYPE=work:tel:+49-221-4711;ext=12"}) << "TelWork=+49-221-4711-12";
    // Without any preference, the first address fills EMail and later ones go to Note with their
    // kind.
    QTest::newRow("first e-mail without preference")
        << card({"EMAIL;TYPE=WORK:a@b.de", "EMAIL;TYPE=HOME:c@d.de"}) << "EMail=a@b.de|Note=E-Mail (privat): c@d.de";
    // A bare PREF, type=pref and the lowest PREF=n each make that address win over an earlier one;
    // the others are noted in card order.
    QTest::newRow("PREF e-mail wins (2.1)")
        << card({"EMAIL;INTERNET:a@b.de", "EMAIL;PREF;INTERNET:c@d.de"}) << "EMail=c@d.de|Note=E-Mail: a@b.de";
    QTest::newRow("type=pref e-mail wins (3.0)")
        << card({"EMAIL;type=INTERNET:a@b.de", "EMAIL;type=INTERNET;type=pref:c@d.de"})
        << "EMail=c@d.de|Note=E-Mail: a@b.de";
    QTest::newRow("lowest PREF wins (4.0)")
        << card({"EMAIL;PREF=3:a@b.de", "EMAIL;PREF=1:c@d.de", "EMAIL:e@f.de"})
        << "EMail=c@d.de|Note=E-Mail: a@b.de\nE-Mail: e@f.de";
    // An X-ABLabel in the same group labels the noted address in place of its type.
    QTest::newRow("own label of a group")
        << card({"EMAIL:a@b.de", "item1.EMAIL:c@d.de", "item1.X-ABLabel:Buchhaltung"})
        << "EMail=a@b.de|Note=E-Mail (Buchhaltung): c@d.de";
    // The preferred address fills the address fields, and the other is appended to the existing
    // note as "Street, Zip City, Country".
    QTest::newRow("preferred address wins, the other kept")
        << card({"NOTE:Kunde", "ADR;TYPE=HOME:;;Weg 1;Ulm;;89073;D", "ADR;TYPE=WORK,PREF:;;Platz 2;Bonn;;53111;D"})
        << "Street=Platz 2|City=Bonn|Zip=53111|Country=D|Note=Kunde\nAdresse (privat): Weg 1, 89073 Ulm, D";
    // With no N, FN is split: the title becomes AddrTitle, the last word Name, and the words
    // between them Firstname.
    QTest::newRow("FN only") << card({"VERSION:4.0", "FN:Dr. Hans Peter Meier"})
                             << "Name=Meier|Firstname=Hans Peter|AddrTitle=Dr.";
    // FN is used only when N is empty, and an FN equal to the company name is taken as naming no
    // person.
    QTest::newRow("FN with an empty N") << card({"N:;;;;", "FN:Meier"}) << "Name=Meier";
    QTest::newRow("FN of a company card") << card({"N:;;;;", "FN:Meier AG", "ORG:Meier AG;"}) << "Company=Meier AG";
    // Beside a filled N, FN is ignored.
    QTest::newRow("FN beside N") << card({"N:Meier;Hans", "FN:Hansi"}) << "Name=Meier|Firstname=Hans";
    QTest::newRow("lower-case names and params") << card({"tel;type=home:5", "email:a@b.de"})
                                                 << "TelHome=5|EMail=a@b.de";
    QTest::newRow("bday iso") << card({"BDAY:1970-01-31"}) << "Bday=1970-01-31";
    // Birthdays are returned as yyyy-MM-dd or --MM-dd, whatever form they were written in.
    QTest::newRow("bday basic") << card({"BDAY:19700131"}) << "Bday=1970-01-31";
    QTest::newRow("bday with time") << card({"BDAY:1970-01-31T00:00:00Z"}) << "Bday=1970-01-31";
    QTest::newRow("bday without year") << card({"BDAY:--01-31"}) << "Bday=--01-31";
    QTest::newRow("bday without year, basic") << card({"BDAY:--0229"}) << "Bday=--02-29";
    // The omit-year parameter drops the year, while the same date without it keeps 1604.
    QTest::newRow("bday, apple's omitted year")
        << card({"BDAY;X-APPLE-OMIT-YEAR=1604:1604-02-03"}) << "Bday=--02-03";
    QTest::newRow("bday of 1604 without the marker") << card({"BDAY:1604-02-03"}) << "Bday=1604-02-03";
    // Dates that cannot be read or do not exist are kept as written rather than dropped.
    QTest::newRow("bday unreadable") << card({"BDAY:irgendwann", "N:X"}) << "Name=X|Bday=irgendwann";
    QTest::newRow("bday impossible") << card({"BDAY:1970-02-30", "N:X"}) << "Name=X|Bday=1970-02-30";
    QTest::newRow("LF line ends") << QString("BEGIN:VCARD\nN:Meier\nEND:VCARD\n") << "Name=Meier";
    // A colon inside a quoted parameter value does not end the parameters.
    QTest::newRow("colon inside quoted parameter")
        << card({"ADR;LABEL=\"Weg 1: Hof\":;;Weg 1;Ulm;;;"}) << "Street=Weg 1|City=Ulm";
    // Unknown properties and their folded continuation lines give no items, hence the empty
    // string.
    QTest::newRow("unknown properties ignored")
        << card({"VERSION:3.0", "X-FOO:bar", "PHOTO;ENCODING=b:AAAA", " BBBB"}) << "";
}

void TstVCard::readCases()
{
    QFETCH(QString, text);
    QFETCH(QString, items);
    const QList<VCardRead> cards = ReadVCards(text);
    // Every case must give exactly one card that reached its END line.
    QCOMPARE(cards.size(), 1);
    QVERIFY(cards[0].ended);
    QCOMPARE(itemsText(cards[0].items), items);
}

void TstVCard::realCards_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("items");
    QTest::newRow("3.0 from a desktop address book")
        << "apple30.vcf"
        << "Company=Bäckerei Müller GmbH|Name=Müller|Firstname=Jürgen|AddrTitle=Dr.|Street=Hauptstraße 5|"
           "City=Köln|State=NRW|Zip=50667|Country=Deutschland|TelHome=+49 221 112233|TelWork=+49 221 998877|"
           "Mobile=+49 171 1234567|Fax=+49 221 998878|EMail=juergen@baeckerei-mueller.de|"
           "Url=https://www.baeckerei-mueller.de/?a=1&b=2|Bday=1970-01-31|"
           "Note=Lieferung montags, 6 Uhr\nHintereingang; Klingel \"Büro\" bitte zweimal läuten";
    QTest::newRow("4.0") << "rfc6350_40.vcf"
                         << "Company=Schäfer & Söhne|Name=Schäfer|Firstname=Anna|Street=Gartenweg 12|City=München|"
                            "Zip=80331|Country=Deutschland|TelHome=+49-89-123456|Mobile=+49-160-555000|"
                            "EMail=anna@schaefer-soehne.de|Url=https://schaefer-soehne.de/kontakt?x=1=2|"
                            "Bday=--04-15|Note=1+1=2";
    QTest::newRow("2.1 quoted-printable with soft line breaks")
        << "outlook21qp.vcf"
        << "Company=Straßenbau Grüßer & Partner KG|Name=Grüßer|Firstname=Jörg|Street=Königstraße 7|City=Stuttgart|"
           "Zip=70173|Country=Deutschland|TelHome=0711 112233|TelWork=0711 445566|Mobile=0172 9988776|"
           "Fax=0711 445567|EMail=joerg@gruesser-bau.de|Url=http://gruesser-bau.de/?id=42|Bday=1965-07-03|"
           "Note=Erste Zeile\r\nZweite Zeile über Zeit";
}

void TstVCard::realCards()
{
    QFETCH(QString, file);
    QFETCH(QString, items);
    // The files come from the test's Qt resources and go through the same byte decoding as a file
    // read from disk.
    QFile f(":/vcards/" + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<VCardRead> cards = ReadVCards(VCardTextOfBytes(f.readAll()));
    QCOMPARE(cards.size(), 1);
    QVERIFY(cards[0].ended);
    QCOMPARE(itemsText(cards[0].items), items);
}

void TstVCard::missingEndEndsAtNextCard()
{
    const QList<VCardRead> cards =
        ReadVCards("BEGIN:VCARD\r\nN:Erste\r\nBEGIN:VCARD\r\nN:Zweite\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:Dritte\r\n");
    // A new BEGIN closes an unterminated card, which is marked as not ended; a card cut off at the
    // end of the text is kept and is also not ended.
    QCOMPARE(cards.size(), 3);
    QCOMPARE(itemsText(cards[0].items), QString("Name=Erste"));
    QVERIFY(!cards[0].ended);
    QVERIFY(cards[1].ended);
    QCOMPARE(itemsText(cards[2].items), QString("Name=Dritte"));
    QVERIFY(!cards[2].ended);
    // Lines before any BEGIN give no card, and HoldsVCard finds BEGIN:VCARD regardless of case.
    QVERIFY(ReadVCards("N:Ohne Karte\r\nEND:VCARD").isEmpty());
    QVERIFY(!HoldsVCard("N:Ohne Karte"));
    QVERIFY(HoldsVCard("begin:vcard"));
}

void TstVCard::otherParserReadsWrittenCard()
{
    // The card goes to a temporary directory that is removed along with the object.
    QTemporaryDir dir;
    const QString file = dir.filePath("karte.vcf");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(VCardFileBytes(VCardLines(kFull)));
    out.close();
    // The fields as python3-vobject (Debian package python3-vobject) reads them.
    const QString script = R"(
import json, sys, vobject
c = vobject.readOne(open(sys.argv[1], encoding='utf-8').read())
adr = c.adr.value
tel = {}
for t in c.contents.get('tel', []):
    tel[(t.params.get('TYPE') or t.singletonparams)[0]] = t.value
print(json.dumps({'version': c.version.value, 'family': c.n.value.family, 'given': c.n.value.given,
  'org': c.org.value[0], 'street': adr.street, 'city': adr.city, 'code': adr.code, 'country': adr.country,
  'home': tel.get('HOME'), 'work': tel.get('WORK'), 'cell': tel.get('CELL'), 'fax': tel.get('FAX'),
  'email': c.email.value, 'url': c.url.value, 'bday': c.bday.value, 'note': c.note.value}))
)";
    QProcess py;
    // Needs python3 at /usr/bin with the vobject module; if the module is missing, the failure
    // text shows the script's standard error.
    py.start("/usr/bin/python3", {"-c", script, file});
    QVERIFY2(py.waitForFinished(30000), "python3 did not finish");
    QVERIFY2(py.exitCode() == 0, qPrintable("python3-vobject is needed (scripts/setup.sh installs it): "
                                            + QString::fromUtf8(py.readAllStandardError())));
    const QJsonObject got = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    // The written card declares version 2.1, and the other parser undoes the escaping: the note
    // comes back with LF and a single backslash.
    QCOMPARE(got["version"].toString(), QString("2.1"));
    QCOMPARE(got["family"].toString(), QString("Müller"));
    QCOMPARE(got["given"].toString(), QString("Jürgen"));
    QCOMPARE(got["org"].toString(), QString("Bäckerei Müller; Söhne, Töchter"));
    QCOMPARE(got["street"].toString(), QString("Hauptstraße 5"));
    QCOMPARE(got["city"].toString(), QString("Köln"));
    QCOMPARE(got["code"].toString(), QString("50667"));
    QCOMPARE(got["country"].toString(), QString("Deutschland"));
    QCOMPARE(got["home"].toString(), QString("+49 221 112233"));
    QCOMPARE(got["work"].toString(), QString("+49 221 998877"));
    QCOMPARE(got["cell"].toString(), QString("+49 171 1234567"));
    QCOMPARE(got["fax"].toString(), QString("+49 221 998878"));
    QCOMPARE(got["email"].toString(), QString("juergen@example.de"));
    QCOMPARE(got["url"].toString(), QString("https://example.de/?a=1&b=2"));
    QCOMPARE(got["bday"].toString(), QString("1970-01-31"));
    QCOMPARE(got["note"].toString(), QString("Erste Zeile; zweite, dritte\nNeue Zeile \\ Ende"));
}

void TstVCard::fileBytesAreUtf8OrWestern()
{
    const QByteArray bytes = VCardFileBytes({"BEGIN:VCARD", "N:Müller", "END:VCARD"});
    // The file bytes are UTF-8 with no byte-order mark, and each line ends in CR LF, the last one
    // included.
    QCOMPARE(bytes, QByteArray("BEGIN:VCARD\r\nN:M\xc3\xbcller\r\nEND:VCARD\r\n"));
    QCOMPARE(VCardTextOfBytes(bytes), QString("BEGIN:VCARD\r\nN:Müller\r\nEND:VCARD\r\n"));
    // Bytes that are not valid UTF-8 are decoded as Windows-1252, as the expected text shows.
    QCOMPARE(VCardTextOfBytes("N:M\xfcller \x80"), QString("N:Müller €")); // Windows-1252
}

void TstVCard::mixedFileIsDecodedCardByCard()
{
    const QByteArray utf8 = "\xef\xbb\xbf" "BEGIN:VCARD\r\nN:J\xc3\xa4ger\r\nEND:VCARD\r\n";
    const QByteArray western = "begin:vcard\r\nN:J\xe4ger \x80\r\nEND:VCARD\r\n";
    // A byte-order mark starts each UTF-8 card. Decoding card by card lets a Western card sit
    // between them, and no mark survives in the text.
    const QString text = VCardTextOfBytes(utf8 + western + utf8);
    const QList<VCardRead> cards = ReadVCards(text);
    QCOMPARE(cards.size(), 3);
    QCOMPARE(itemsText(cards[0].items), QString("Name=Jäger"));
    QCOMPARE(itemsText(cards[1].items), QString("Name=Jäger €"));
    QCOMPARE(itemsText(cards[2].items), QString("Name=Jäger"));
    QVERIFY(!text.contains(QChar(0xfeff)));
    // "BEGIN:VCARD" inside a value does not cut a card.
    const QList<VCardRead> one =
        ReadVCards(VCardTextOfBytes("BEGIN:VCARD\r\nNOTE:x BEGIN:VCARD\r\nN:M\xfcller\r\nEND:VCARD\r\n"));
    QCOMPARE(one.size(), 1);
    QCOMPARE(itemsText(one[0].items), QString("Name=Müller|Note=x BEGIN:VCARD"));
}

void TstVCard::foldInsideACharacter_data()
{
    // Writers that fold by octets may break a line inside a character's UTF-8 bytes; the card
    // is still UTF-8 once its lines are joined.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("items");
    // Lines are unfolded before decoding, so a character split across a fold is whole again.
    QTest::newRow("space") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xc3\r\n \xbcller\r\nEND:VCARD\r\n")
                           << "Name=Müller";
    // Folding with a tab also works with bare LF endings, here splitting a three-byte character.
    QTest::newRow("tab, bare LF") << QByteArray("BEGIN:VCARD\nN:Jo\xe2\x82\n\t\xac\n\t;\xc3\xa4\nEND:VCARD\n")
                                  << "Name=Jo€|Firstname=ä";
    // The Western first card does not make the next card decode as Western; the expected cards are
    // joined with '#'.
    QTest::newRow("after a Western card")
        << QByteArray("BEGIN:VCARD\r\nN:J\xe4ger\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:Gr\xc3\r\n \xbc\xc3\r\n \x9f\r\nEND:VCARD\r\n")
        << "Name=Jäger#Name=Grüß";
    // A folded Western card is unfolded first and then decoded as Western.
    QTest::newRow("Western card folded") << QByteArray("BEGIN:VCARD\r\nN:J\xe4\r\n ger\r\nEND:VCARD\r\n") << "Name=Jäger";
    // After a quoted-printable soft break, the next line's leading space belongs to the value:
    // "a=" followed by " b" gives "a b".
    QTest::newRow("soft break keeps the space")
        << QByteArray("BEGIN:VCARD\r\nN:M\xc3\xbcller\r\nNOTE;ENCODING=QUOTED-PRINTABLE:a=\r\n b=C3=\r\n=BC\r\nEND:VCARD\r\n")
        << "Name=Müller|Note=a bü";
}

void TstVCard::foldInsideACharacter()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, items);
    QStringList got;
    // Collects each card's items, so a row can expect several cards.
    for (const VCardRead &c : ReadVCards(VCardTextOfBytes(bytes)))
        got.append(itemsText(c.items));
    QCOMPARE(got.join('#'), items);
}

QTEST_GUILESS_MAIN(TstVCard)
#include "tst_vcard.moc"
