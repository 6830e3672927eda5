/*
 * Reads a DlgBox attribute string into a DlgBoxLayout by taking items from the front of a queue.
 * The shortcut keys i, c, q, ?, e and w push their expansion onto the front, so it is applied
 * before the items that followed them. "y" gaps accumulate until the next row takes them, and
 * button names accumulate into one list that becomes buttons in a fixed order at the end. Unknown
 * keys are skipped.
 */
#include "dlgboxlayout.h"

#include "numbers.h"
#include "textfields.h"
#include "texts.h"

// True when any row is an edit or password field; this picks the default buttons.
bool DlgBoxLayout::hasInput() const
{
    for (const DlgBoxRow &r : rows)
        if (r.kind != DlgBoxRow::Kind::Label)
            return true;
    return false;
}

DlgBoxLayout ParseDlgAttributes(const QString &attributes, const QString &defaultText,
                              const QString &defaultCaption)
{
    DlgBoxLayout layout;
    layout.caption = defaultCaption;
    QStringList items = attributes.split(';', Qt::SkipEmptyParts);
    QString buttonList;
    int pendingGap = 0;

    // Because the expansion goes before the remaining items, a later item overrides it:
    // "e;fs:blue" ends blue, while "fs:blue;e" ends red.
    auto expand = [&items](const QString &expansion) {
        items = expansion.split(';', Qt::SkipEmptyParts) + items;
    };
    auto addRow = [&](DlgBoxRow::Kind kind, const QString &text) {
        DlgBoxRow row;
        row.kind = kind;
        // A non-empty defaultText replaces the text of edit and password rows only; labels keep
        // their own.
        row.text = (kind != DlgBoxRow::Kind::Label && !defaultText.isEmpty()) ? defaultText : text;
        // The gap gathered since the previous row belongs to this row and is then reset.
        row.extraGap = pendingGap;
        pendingGap = 0;
        layout.rows.append(row);
    };

    while (!items.isEmpty()) {
        const QString item = items.takeFirst();
        // Keys are trimmed but values are not.
        const QString key = GetField(item, ":", 1).trimmed();
        const QString value = GetField(item, ":", 2);
        if (key == "i") {
            expand("bt:ok");
            layout.caption = QStringLiteral("Info");
        } else if (key == "c" || key == "q" || key == "?") {
            expand("bt:yes,no");
            layout.caption = Tr("confirm", "Bestätigen");
        } else if (key == "e") {
            expand("bt:ok;fs:red");
            layout.caption = Tr("error", "Fehler");
        } else if (key == "w") {
            expand("bt:ok;fs:blue");
            layout.caption = Tr("warning", "Warnung");
        } else if (key == "t") {
            layout.caption = value;
        } else if (key == "x") {
            // The margin only affects widths set by later "l" or "fw" items, since those compute
            // the other width at once.
            layout.margin = ParseInt(value);
        } else if (key == "y") {
            pendingGap += ParseInt(value);
        } else if (key == "l") {
            layout.contentWidth = ParseInt(value);
            // With margin 10, "l:200" gives client width 220, and "fw:300" would give content
            // width 280.
            layout.clientWidth = layout.contentWidth + 2 * layout.margin;
        } else if (key == "fw") {
            layout.clientWidth = ParseInt(value);
            layout.contentWidth = layout.clientWidth - 2 * layout.margin;
        } else if (key == "fs") {
            if (value == "b")
                layout.bold = true;
            else if (value == "red" || value == "blue" || value == "navy")
                layout.colour = value;
            else if (value == "geen" || value == "green")
                layout.colour = QStringLiteral("green");
        } else if (key == "bt") {
            // Several "bt" items, expanded ones included, are joined with commas, so "c;bt:can"
            // asks for yes, no and can.
            buttonList += (buttonList.isEmpty() ? "" : ",") + value;
        } else if (key == "lb") {
            addRow(DlgBoxRow::Kind::Label, value);
        } else if (key == "ed") {
            addRow(DlgBoxRow::Kind::Edit, value);
        } else if (key == "pw") {
            addRow(DlgBoxRow::Kind::Password, value);
        }
    }
    // A gap after the last row has no row to take it.
    layout.trailingGap = pendingGap;
    if (buttonList.isEmpty())
        buttonList = layout.hasInput() ? "ok,can" : "ok";
    // Buttons come out in this order, once each, however the list ordered or repeated them.
    for (const char *b : {"ok", "yes", "dis", "no", "can"})
        if (InList(b, buttonList))
            layout.buttons.append(b);
    return layout;
}
