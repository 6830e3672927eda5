#pragma once
// The attribute-string language of DlgBox, read into a description that the dialog builder
// lays out. Items are separated by ";", each "key:value" (further ":" fields are ignored).

#include <QList>
#include <QString>
#include <QStringList>

struct DlgBoxRow {
    enum class Kind { Label, Edit, Password };
    Kind kind = Kind::Label;
    QString text;
    int extraGap = 0; // from "y" items before this row
};

struct DlgBoxLayout {
    QString caption;
    int margin = 10;
    int contentWidth = 240;
    int clientWidth = 260;
    int trailingGap = 0;   // "y" items after the last row
    bool bold = false;     // "fs:b"
    QString colour;        // "red", "blue", "green", "navy" or empty (navy)
    QList<DlgBoxRow> rows;
    QStringList buttons;   // in the order shown: ok, yes, dis ("Verwerfen"), no, can

    bool hasInput() const;
};

DlgBoxLayout ParseDlgAttributes(const QString &attributes, const QString &defaultText,
                              const QString &defaultCaption);
