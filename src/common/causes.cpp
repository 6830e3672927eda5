/*
 * Turns English failure texts and codes into one German cause sentence. CauseText first maps a
 * system or Qt text back to its errno through errnoOfText, then recognises the workbook and zip
 * writer's prefixes, using the errno passed in where those hide the system's reason. SqliteCause
 * sorts by the primary result code and reads constraint messages for their fields. withTechnical
 * appends the English text only in the branches that keep it.
 */
#include "causes.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <cerrno>
#include <cstring>

namespace {

struct ErrnoText {
    int error;
    const char *cause;
};

// Searched in order by ErrnoCause and errnoOfText; EACCES and EPERM, EBUSY and ETXTBSY, EMFILE and
// ENFILE share a sentence, so two values can give one cause.
const ErrnoText kErrnoTexts[] = {
    {ENOSPC, "Auf dem Datenträger ist kein Platz mehr."},
    {EDQUOT, "Der Speicherplatz, der Ihnen auf dem Datenträger zusteht, ist aufgebraucht."},
    {EACCES, "Der Zugriff wurde verweigert; es fehlen die Rechte dazu."},
    {EPERM, "Der Zugriff wurde verweigert; es fehlen die Rechte dazu."},
    {EROFS, "Der Datenträger ist schreibgeschützt."},
    {ENOENT, "Die Datei oder der Ordner ist nicht vorhanden."},
    {ENOTDIR, "Ein Teil des Pfads ist kein Ordner."},
    {EISDIR, "Unter diesem Namen steht ein Ordner."},
    {EEXIST, "Die Datei ist schon vorhanden."},
    {EBUSY, "Die Datei wird gerade benutzt."},
    {ETXTBSY, "Die Datei wird gerade benutzt."},
    {EMFILE, "Es sind zu viele Dateien geöffnet."},
    {ENFILE, "Es sind zu viele Dateien geöffnet."},
    {EFBIG, "Die Datei überschreitet die erlaubte Größe."},
    {EIO, "Der Datenträger meldet einen Lese- oder Schreibfehler."},
    {ENAMETOOLONG, "Der Name der Datei ist zu lang."},
    {ENOMEM, "Der Arbeitsspeicher reicht nicht."},
};

// Qt's file classes give these four texts of their own (also through its translations).
struct QtText {
    const char *text;
    int error;
};
// Each text is checked in English and as the QIODevice translation, so a translated application
// still maps to the errno.
const QtText kQtTexts[] = {
    {"Permission denied", EACCES},
    {"Too many open files", EMFILE},
    {"No such file or directory", ENOENT},
    {"No space left on device", ENOSPC},
};

// An empty technical text adds nothing; otherwise it follows the cause after a blank line.
QString withTechnical(const QString &cause, const QString &technical)
{
    return technical.isEmpty() ? cause : cause + "\n\nTechnische Angabe: " + technical;
}

// The errno value a system text stands for: its strerror text in the C library's language, or
// one of Qt's; 0 when it is none of the known ones.
int errnoOfText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // strerror gives the C library's text in its current language, so the match follows the
    // running locale; the first matching entry wins.
    for (const ErrnoText &e : kErrnoTexts)
        if (t.compare(QString::fromLocal8Bit(std::strerror(e.error)), Qt::CaseInsensitive) == 0)
            return e.error;
    for (const QtText &q : kQtTexts)
        if (t.compare(QLatin1String(q.text), Qt::CaseInsensitive) == 0 || t == QCoreApplication::translate("QIODevice", q.text))
            return q.error;
    return 0;
}

// "UNIQUE constraint failed: Adresse.AdrNr, Adresse.Name" as "AdrNr, Name (Tabelle Adresse)".
QString constraintFields(const QString &message)
{
    const qsizetype colon = message.indexOf(':');
    if (colon < 0)
        return {};
    QStringList fields;
    QString table;
    // Everything after the first colon is split at commas and each item read as table.field; the
    // table of the last item is the one named.
    for (const QString &item : message.mid(colon + 1).split(',', Qt::SkipEmptyParts)) {
        const QString name = item.trimmed();
        table = name.section('.', 0, 0);
        fields.append(name.section('.', 1));
    }
    // An item without a dot yields an empty field, and then no list is given at all: "NOT NULL
    // constraint failed: x" gives an empty result.
    if (fields.isEmpty() || fields.contains(QString()))
        return {};
    return QString("%1 (Tabelle %2)").arg(fields.join(", "), table);
}

QString constraintCause(int code, const QString &message)
{
    const QString fields = constraintFields(message);
    // 2067 and 1555 both have 19 in their low byte, which is how SqliteCause sends them here; the
    // prefixes cover a caller passing only 19.
    const bool unique = code == 2067 || code == 1555 || message.startsWith("UNIQUE") || message.startsWith("PRIMARY KEY");
    if (unique)
        return fields.isEmpty() ? "Der Wert ist schon vergeben; er darf nur einmal vorkommen."
                                : QString("Der Wert von %1 ist schon vergeben; er darf nur einmal vorkommen.").arg(fields);
    if (code == 1299 || message.startsWith("NOT NULL"))
        return fields.isEmpty() ? "Ein Feld, das einen Wert braucht, ist leer."
                                : QString("Das Feld %1 braucht einen Wert.").arg(fields);
    if (code == 787 || message.startsWith("FOREIGN KEY"))
        return "Der Datensatz gehört zu anderen Daten, die es nicht (mehr) gibt oder die ihn noch brauchen.";
    return withTechnical("Ein Wert verletzt eine Regel der Datenbank.", message);
}

} // namespace

QString ErrnoCause(int error)
{
    for (const ErrnoText &e : kErrnoTexts)
        if (e.error == error)
            return QString::fromUtf8(e.cause);
    return {};
}

QString SqliteCause(int code, const QString &message)
{
    const QString m = message.trimmed();
    // Only the low byte is the primary code: 2067 (0x813) and 1299 (0x513) both give 19 and land
    // in the constraint case.
    switch (code & 0xff) {
    case 3: // SQLITE_PERM
    case 23: return "Der Zugriff auf die Datenbank wurde verweigert."; // SQLITE_AUTH
    case 5: // SQLITE_BUSY
    case 6: return "Die Datenbank wird gerade von einem anderen Programm benutzt; bitte später noch einmal versuchen."; // SQLITE_LOCKED
    case 7: return "Der Arbeitsspeicher reicht nicht."; // SQLITE_NOMEM
    case 8: return "Die Datenbank kann nur gelesen werden: die Datei oder ihr Ordner ist schreibgeschützt."; // SQLITE_READONLY
    case 10: return "Der Datenträger meldet einen Lese- oder Schreibfehler."; // SQLITE_IOERR
    case 11: return "Die Datenbankdatei ist beschädigt."; // SQLITE_CORRUPT
    case 13: return "Auf dem Datenträger ist kein Platz mehr."; // SQLITE_FULL
    case 14: return "Die Datei kann nicht geöffnet werden: sie fehlt, oder es fehlen die Rechte dazu."; // SQLITE_CANTOPEN
    case 18: return "Ein Wert ist zu groß für die Datenbank."; // SQLITE_TOOBIG
    case 19: return constraintCause(code, m); // SQLITE_CONSTRAINT
    case 26: return "Die Datei ist keine Datenbank oder ist beschädigt."; // SQLITE_NOTADB
    default: break;
    }
    // Codes without a case of their own fall through to the message, with SQLite's text kept as
    // the detail.
    if (m.startsWith("no such table") || m.startsWith("no such column") || m.contains("has no column named"))
        return withTechnical("Der Datenbank fehlt eine Tabelle oder Spalte; sie gehört zu einer anderen Version "
                             "oder einem anderen Programm.",
                             m);
    return m.isEmpty() ? QString("Die Datenbank meldet einen Fehler (Code %1).").arg(code)
                       : withTechnical("Die Datenbank meldet einen Fehler.", m);
}

QString CauseText(const QString &technical, int error)
{
    const QString t = technical.trimmed();
    // A text that is exactly a known errno text, trimmed and ignoring case, is replaced wholly by
    // its German cause.
    if (const int e = errnoOfText(t))
        return ErrnoCause(e);
    // The workbook writer's texts; behind its zip errors the system's reason is in errno.
    if (t.startsWith("Zip generic error") || t.startsWith("Error creating output") || t.startsWith("File error")) {
        // The writer's text says nothing about why, so a known errno cause stands in for it when
        // the caller passed one.
        if (const QString cause = ErrnoCause(error); !cause.isEmpty())
            return cause;
    }
    // Without a usable errno these prefixes, and any other "Zip " text, keep the writer's text
    // behind a generic sentence.
    if (t.startsWith("Zip ") || t.startsWith("Error creating output") || t.startsWith("File error"))
        return withTechnical("Die Datei konnte nicht fertig geschrieben werden.", t);
    // The errno cause, when known, is joined after a colon; otherwise the sentence ends with a
    // full stop.
    if (t.startsWith("Error encountered when creating a tmpfile") || t.startsWith("Error reading a tmpfile")) {
        const QString cause = ErrnoCause(error);
        return withTechnical("Die Zwischendatei im temporären Ordner kann nicht geschrieben oder gelesen werden"
                                 + (cause.isEmpty() ? QString(".") : ": " + cause),
                             t);
    }
    if (t.startsWith("Memory error"))
        return ErrnoCause(ENOMEM);
    // errno is used alone only when there is no text; a text that matched nothing above comes back
    // as it stands, even with a known errno.
    if (const QString cause = ErrnoCause(error); !cause.isEmpty() && t.isEmpty())
        return cause;
    return t;
}

QString FileCause(const QFileDevice &file)
{
    return CauseText(file.errorString());
}
