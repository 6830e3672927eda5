/*
 * Builds database files of this program's schema for the tests, lists the pages a table or index
 * occupies through SQLite's dbstat table, and overwrites single pages directly in the file. The
 * expected order is MakeDatabase(), then PagesOf() on the file once no connection has it open,
 * then SpoilPage() with one of those page numbers.
 */
#include "damagedfiles.h"

#include "schema.h"
#include "sqlconnection.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

void MakeDatabase(const QString &fileName, int invoices)
{
    db::SqlConnection c("MakeDatabase");
    c.open(fileName, true);
    // The schema runs inside one transaction, so a failing statement leaves no partly created
    // schema behind.
    c.runScript("BEGIN;\n" + SchemaScript() + "\nCOMMIT;");
    c.runScript("insert into MwSt values ('0', 0, 'ohne'), ('1', 8.1, 'normal'), ('2', 2.6, 'reduziert');"
                "insert into Firma (ID, Name) values (1, 'Testfirma');");
    // All invoice rows go into one transaction; each carries 400 characters of text, so a few
    // hundred invoices spread over many table pages.
    c.exec("BEGIN");
    for (int i = 0; i < invoices; ++i)
        c.exec("insert into Auftrag (Name, Text) values (?, ?)", {QString("K%1").arg(i), QString(400, 'x')});
    c.exec("COMMIT");
}

QList<int> PagesOf(const QString &fileName, const QString &name, const QString &kind)
{
    db::SqlConnection c("PagesOf");
    c.open(fileName);
    QSqlQuery q(c.database());
    q.prepare("select pageno from dbstat where name = ? and pagetype = ? order by pageno");
    q.addBindValue(name);
    q.addBindValue(kind);
    if (!q.exec())
        qFatal("dbstat: %s", qPrintable(q.lastError().text()));
    QList<int> pages;
    while (q.next())
        pages.append(q.value(0).toInt());
    return pages;
}

void SpoilPage(const QString &fileName, int page)
{
    int pageSize = 0;
    {
        db::SqlConnection c("SpoilPage");
        c.open(fileName);
        pageSize = c.queryValue("pragma page_size").toInt();
    }
    QFile f(fileName);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Pages count from 1, and page 1 keeps the 100-byte SQLite file header; with 4096-byte pages,
    // page 3 covers bytes 8192 to 12288, and page 1 gets 3996 bytes written from offset 100.
    const qint64 start = qint64(page - 1) * pageSize + (page == 1 ? 100 : 0);
    QVERIFY(f.seek(start));
    f.write(QByteArray(int(qint64(page) * pageSize - start), '\x7f'));
}
