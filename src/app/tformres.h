#pragma once
// Maintenance of the database file as a whole: backup, restore, reorganisation, and the
// portable copy of the program.

#include <QObject>
#include <QString>

class TFormRes : public QObject {
    Q_OBJECT
public:
    explicit TFormRes(QObject *parent = nullptr);

    void DBBackup();
    void DbRestore();
    void DbReorg();
    // Copies the program into a chosen folder and switches portable mode on there.
    bool PortableCopy();

    // Checks and compacts a closed database file; one that fails the check is rebuilt by copying
    // every table into a fresh file, the old one kept beside it. Returns what was done.
    static QString ReorganiseFile(const QString &fileName);
    // The program files (plain files directly in the program folder) copied into folder, and
    // Portable=1 written into the settings file there.
    static bool WritePortableCopy(const QString &folder);

private:
    void reopen();
};

extern TFormRes *FormRes;
