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
};

namespace {
QString itemsText(const VCardItems &items)
{
    QStringList lines;
    for (const auto &[item, value] : items)
        lines.append(item + '=' + value);
    return lines.join('|');
}

QString card(const QStringList &lines)
{
    return "BEGIN:VCARD\r\n" + lines.join("\r\n") + "\r\nEND:VCARD\r\n";
}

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
    const QStringList lines = VCardLines({{"Company", ""}, {"Name", "Meier"}, {"TelHome", ""}});
    QCOMPARE(lines, QStringList({"BEGIN:VCARD", "VERSION:2.1", "N:Meier;", "ADR:;;;;;;", "END:VCARD"}));
}

void TstVCard::valuesAreEscapedAndMarkedUtf8()
{
    const QStringList lines = VCardLines(kFull);
    QVERIFY(lines.contains("ORG;CHARSET=UTF-8:Bäckerei Müller\\; Söhne\\, Töchter"));
    QVERIFY(lines.contains("N;CHARSET=UTF-8:Müller;Jürgen"));
    QVERIFY(lines.contains("ADR;CHARSET=UTF-8:;;Hauptstraße 5;Köln;;50667;Deutschland"));
    QVERIFY(lines.contains("TEL;WORK:+49 221 998877"));
    QVERIFY(lines.contains("BDAY:1970-01-31"));
    QVERIFY(lines.contains("URL:https://example.de/?a=1&b=2")); // plain ASCII: no charset
    QVERIFY(lines.contains("NOTE:Erste Zeile\\; zweite\\, dritte\\nNeue Zeile \\\\ Ende"));
}

void TstVCard::longLinesAreFoldedWithinCharacters()
{
    const QString note = QString("ä").repeated(100);
    const QStringList lines = VCardLines({{"Name", "X"}, {"Note", note}});
    const qsizetype first = lines.indexOf(QRegularExpression("^NOTE.*"));
    QVERIFY(first > 0);
    QString joined = lines[first];
    for (qsizetype i = first + 1; lines[i].startsWith(' '); ++i) {
        QVERIFY(lines[i].toUtf8().size() <= 75);
        joined += lines[i].mid(1);
    }
    QVERIFY(lines[first].toUtf8().size() <= 75);
    QCOMPARE(joined, "NOTE;CHARSET=UTF-8:" + note);
}

void TstVCard::writtenCardReadsBack()
{
    const QList<VCardRead> cards = ReadVCards(QString::fromUtf8(VCardFileBytes(VCardLines(kFull))));
    QCOMPARE(cards.size(), 1);
    QVERIFY(cards[0].ended);
    VCardItems expected = kFull;
    for (auto &[item, value] : expected)
        value.replace("\r\n", "\n");
    // The reader gives the items in the card's order.
    const QStringList order = {"Company", "Name", "Firstname", "Street", "City", "Zip", "Country", "TelHome",
                               "TelWork", "Fax", "Mobile", "EMail", "Url", "Bday", "Note"};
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
    QTest::newRow("folded line") << card({"N:Meier;Hans", "NOTE:eins zwei", "  drei", "\t vier"})
                                 << "Name=Meier|Firstname=Hans|Note=eins zwei drei vier";
    QTest::newRow("url with = is not decoded")
        << card({"URL:http://example.de/?id=4F&x=20"}) << "Url=http://example.de/?id=4F&x=20";
    QTest::newRow("note 1+1=2") << card({"NOTE:1+1=2 =ZZ"}) << "Note=1+1=2 =ZZ";
    QTest::newRow("declared quoted-printable")
        << card({"NOTE;ENCODING=QUOTED-PRINTABLE:M=C3=BCller=0D=0AZeile =3D ok"}) << "Note=Müller\r\nZeile = ok";
    QTest::newRow("2.1 bare quoted-printable, latin-1")
        << card({"N;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:M=FCller;J=F6rg"}) << "Name=Müller|Firstname=Jörg";
    QTest::newRow("quoted-printable without charset, not UTF-8")
        << card({"ORG;ENCODING=QUOTED-PRINTABLE:Gr=FC=DFe"}) << "Company=Grüße";
    QTest::newRow("quoted-printable with a stray =")
        << card({"NOTE;ENCODING=QUOTED-PRINTABLE:a=3Db =X1"}) << "Note=a=b =X1";
    QTest::newRow("soft line break")
        << card({"NOTE;ENCODING=QUOTED-PRINTABLE:ab=", "cd=", "ef", "N:X"}) << "Note=abcdef|Name=X";
    QTest::newRow("property groups") << card({"item1.EMAIL;type=INTERNET:a@b.de", "item2.URL:http://x.de"})
                                     << "EMail=a@b.de|Url=http://x.de";
    QTest::newRow("escapes") << card({"ORG:A\\, B\\; C\\\\D", "NOTE:x\\ny\\Nz"}) << "Company=A, B; C\\D|Note=x\ny\nz";
    QTest::newRow("structured components")
        << card({"N:Meier;Hans;Peter;Dr.;jun.", "ADR;HOME:Postfach;c/o;Weg 1;Ulm;BW;89073;DE"})
        << "Name=Meier|Firstname=Hans|AddrTitle=Dr.|Street=Weg 1|City=Ulm|State=BW|Zip=89073|Country=DE";
    QTest::newRow("work fax fills the work telephone")
        << card({"TEL;WORK;FAX:1", "TEL;TYPE=cell:2", "TEL:3"}) << "TelWork=1|Mobile=2";
    QTest::newRow("lower-case names and params") << card({"tel;type=home:5", "email:a@b.de"})
                                                 << "TelHome=5|EMail=a@b.de";
    QTest::newRow("bday iso") << card({"BDAY:1970-01-31"}) << "Bday=1970-01-31";
    QTest::newRow("bday basic") << card({"BDAY:19700131"}) << "Bday=1970-01-31";
    QTest::newRow("bday with time") << card({"BDAY:1970-01-31T00:00:00Z"}) << "Bday=1970-01-31";
    QTest::newRow("bday without year") << card({"BDAY:--01-31"}) << "Bday=1904-01-31";
    QTest::newRow("bday without year, basic") << card({"BDAY:--0229"}) << "Bday=1904-02-29";
    QTest::newRow("bday unreadable") << card({"BDAY:irgendwann", "N:X"}) << "Name=X";
    QTest::newRow("bday impossible") << card({"BDAY:1970-02-30", "N:X"}) << "Name=X";
    QTest::newRow("LF line ends") << QString("BEGIN:VCARD\nN:Meier\nEND:VCARD\n") << "Name=Meier";
    QTest::newRow("colon inside quoted parameter")
        << card({"ADR;LABEL=\"Weg 1: Hof\":;;Weg 1;Ulm;;;"}) << "Street=Weg 1|City=Ulm";
    QTest::newRow("unknown properties ignored")
        << card({"VERSION:3.0", "FN:Hans Meier", "X-FOO:bar", "PHOTO;ENCODING=b:AAAA", " BBBB"}) << "";
}

void TstVCard::readCases()
{
    QFETCH(QString, text);
    QFETCH(QString, items);
    const QList<VCardRead> cards = ReadVCards(text);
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
        << "Name=Müller|Firstname=Jürgen|AddrTitle=Dr.|Company=Bäckerei Müller GmbH|Street=Hauptstraße 5|"
           "City=Köln|State=NRW|Zip=50667|Country=Deutschland|Mobile=+49 171 1234567|TelWork=+49 221 998877|"
           "TelHome=+49 221 112233|TelWork=+49 221 998878|EMail=juergen@baeckerei-mueller.de|"
           "Url=https://www.baeckerei-mueller.de/?a=1&b=2|"
           "Note=Lieferung montags, 6 Uhr\nHintereingang; Klingel \"Büro\" bitte zweimal läuten|"
           "Bday=1970-01-31";
    QTest::newRow("4.0") << "rfc6350_40.vcf"
                         << "Name=Schäfer|Firstname=Anna|Company=Schäfer & Söhne|Street=Gartenweg 12|City=München|"
                            "Zip=80331|Country=Deutschland|TelHome=+49-89-123456|Mobile=+49-160-555000|"
                            "EMail=anna@schaefer-soehne.de|Url=https://schaefer-soehne.de/kontakt?x=1=2|"
                            "Bday=1904-04-15|Note=1+1=2";
    QTest::newRow("2.1 quoted-printable with soft line breaks")
        << "outlook21qp.vcf"
        << "Name=Grüßer|Firstname=Jörg|Company=Straßenbau Grüßer & Partner KG|TelWork=0711 445566|"
           "TelHome=0711 112233|Mobile=0172 9988776|TelWork=0711 445567|Street=Königstraße 7|City=Stuttgart|"
           "Zip=70173|Country=Deutschland|EMail=joerg@gruesser-bau.de|Url=http://gruesser-bau.de/?id=42|"
           "Note=Erste Zeile\r\nZweite Zeile über Zeit|Bday=1965-07-03";
}

void TstVCard::realCards()
{
    QFETCH(QString, file);
    QFETCH(QString, items);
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
    QCOMPARE(cards.size(), 3);
    QCOMPARE(itemsText(cards[0].items), QString("Name=Erste"));
    QVERIFY(!cards[0].ended);
    QVERIFY(cards[1].ended);
    QCOMPARE(itemsText(cards[2].items), QString("Name=Dritte"));
    QVERIFY(!cards[2].ended);
    QVERIFY(ReadVCards("N:Ohne Karte\r\nEND:VCARD").isEmpty());
    QVERIFY(!HoldsVCard("N:Ohne Karte"));
    QVERIFY(HoldsVCard("begin:vcard"));
}

void TstVCard::otherParserReadsWrittenCard()
{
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
    py.start("/usr/bin/python3", {"-c", script, file});
    QVERIFY2(py.waitForFinished(30000), "python3 did not finish");
    QVERIFY2(py.exitCode() == 0, qPrintable("python3-vobject is needed (scripts/setup.sh installs it): "
                                            + QString::fromUtf8(py.readAllStandardError())));
    const QJsonObject got = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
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
    QCOMPARE(bytes, QByteArray("BEGIN:VCARD\r\nN:M\xc3\xbcller\r\nEND:VCARD\r\n"));
    QCOMPARE(VCardTextOfBytes(bytes), QString("BEGIN:VCARD\r\nN:Müller\r\nEND:VCARD\r\n"));
    QCOMPARE(VCardTextOfBytes("N:M\xfcller \x80"), QString("N:Müller €")); // Windows-1252
}

QTEST_GUILESS_MAIN(TstVCard)
#include "tst_vcard.moc"
