/*
 * Parses a DlgBox attribute string into a DlgBoxSpec. Items are processed from the front of a
 * queue, and the shortcut keys push their expansion ahead of what remains, so a later explicit
 * item overrides the expansion. Pending "y" gaps attach to the next row or end as trailing gap.
 * Button names are gathered and emitted as ok, yes, no and can in that order.
 */
#include "dlgboxspec.h"

#include "numbers.h"
#include "textfields.h"
#include "texts.h"

// An edit or password row makes the box take input, which changes the default buttons.
bool DlgBoxSpec::hasInput() const
{
    for (const DlgBoxRow &r : rows)
        if (r.kind != DlgBoxRow::Kind::Label)
            return true;
    return false;
}

DlgBoxSpec ParseDlgAttributes(const QString &attributes, const QString &defaultText,
                              const QString &defaultCaption)
{
    DlgBoxSpec spec;
    spec.caption = defaultCaption;
    QStringList items = attributes.split(';', Qt::SkipEmptyParts);
    QString buttonList;
    int pendingGap = 0;

    // Example: "e;fs:blue" becomes bt:ok, fs:red, fs:blue and ends blue; "fs:blue;e" ends red.
    auto expand = [&items](const QString &expansion) {
        items = expansion.split(';', Qt::SkipEmptyParts) + items;
    };
    auto addRow = [&](DlgBoxRow::Kind kind, const QString &text) {
        DlgBoxRow row;
        row.kind = kind;
        // Labels always keep their own text; input rows take defaultText when it is not empty.
        row.text = (kind != DlgBoxRow::Kind::Label && !defaultText.isEmpty()) ? defaultText : text;
        // Gaps collected since the last row move into this row, and the counter starts again at
        // zero.
        row.extraGap = pendingGap;
        pendingGap = 0;
        spec.rows.append(row);
    };

    while (!items.isEmpty()) {
        const QString item = items.takeFirst();
        // Only the key is trimmed; the value is kept as written.
        const QString key = GetField(item, ":", 1).trimmed();
        const QString value = GetField(item, ":", 2);
        if (key == "i") {
            expand("bt:ok");
            spec.caption = QStringLiteral("Info");
        } else if (key == "c" || key == "q" || key == "?") {
            expand("bt:yes,no");
            spec.caption = Tr("confirm", "Bestätigen");
        } else if (key == "e") {
            expand("bt:ok;fs:red");
            spec.caption = Tr("error", "Fehler");
        } else if (key == "w") {
            expand("bt:ok;fs:blue");
            spec.caption = Tr("warning", "Warnung");
        } else if (key == "t") {
            spec.caption = value;
        } else if (key == "x") {
            // A margin set after "l" or "fw" does not change widths already computed.
            spec.margin = ParseInt(value);
        } else if (key == "y") {
            pendingGap += ParseInt(value);
        } else if (key == "l") {
            spec.contentWidth = ParseInt(value);
            // Example with margin 10: "l:200" gives client width 220; "fw:300" gives content width
            // 280.
            spec.clientWidth = spec.contentWidth + 2 * spec.margin;
        } else if (key == "fw") {
            spec.clientWidth = ParseInt(value);
            spec.contentWidth = spec.clientWidth - 2 * spec.margin;
        } else if (key == "fs") {
            if (value == "b")
                spec.bold = true;
            else if (value == "red" || value == "blue" || value == "navy")
                spec.colour = value;
            else if (value == "geen" || value == "green")
                spec.colour = QStringLiteral("green");
        } else if (key == "bt") {
            // Button items add up across the string: "c;bt:can" yields yes, no and can.
            buttonList += (buttonList.isEmpty() ? "" : ",") + value;
        } else if (key == "lb") {
            addRow(DlgBoxRow::Kind::Label, value);
        } else if (key == "ed") {
            addRow(DlgBoxRow::Kind::Edit, value);
        } else if (key == "pw") {
            addRow(DlgBoxRow::Kind::Password, value);
        }
    }
    // Gap after the last row has no row to belong to.
    spec.trailingGap = pendingGap;
    if (buttonList.isEmpty())
        buttonList = spec.hasInput() ? "ok,can" : "ok";
    // Only these four names are emitted, each once, in this order.
    for (const char *b : {"ok", "yes", "no", "can"})
        if (InList(b, buttonList))
            spec.buttons.append(b);
    return spec;
}
