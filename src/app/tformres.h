#pragma once
// Maintenance of the database file as a whole: backup, restore, reorganisation, and the
// portable copy of the program.

#include <QObject>
#include <QString>

class InstanceLock;

class TFormRes : public QObject {
    Q_OBJECT
public:
    explicit TFormRes(QObject *parent = nullptr);

    void DBBackup();
    void DbRestore();
    void DbReorg();
    // Copies the program into a chosen folder and switches portable mode on there. True only
    // when every file was copied and the setting written.
    bool PortableCopy();

    // The program files (plain files directly in the program folder) copied into folder, and
    // Portable=1 written into the settings file there. Throws IoError at the first failure.
    static void WritePortableCopy(const QString &folder);

private:
    void reopen();
    // Puts the chosen file in place of the current database, the current file kept as ".bak"
    // until the new one has opened; false (with the user told) when it was put back. alone is
    // the exclusive hold on the database, let go of before the restored file is opened.
    bool replaceDatabase(const QString &incoming, const QString &target, const QString &kept, InstanceLock &alone);
};

extern TFormRes *FormRes;
