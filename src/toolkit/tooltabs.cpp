/*
 * Creates the widgets the tool tabs share and the text-file helpers behind their buttons. Every
 * button runs its work through RunGuarded instead of calling it directly from the click. Combo
 * boxes come in three kinds: field choosers of a fixed minimum width, editable value boxes built
 * on them whose history pushHistory keeps, and plain choice lists. Text files are read with any
 * kind of line break and written as UTF-8 with CRLF after every line, so what writeLines writes,
 * readLines reads back as the same lines.
 */
#include "tooltabs.h"

#include "errors.h"
#include "fieldlists.h"
#include "files.h"
#include "messages.h"
#include "printtext.h"
#include "texts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>

namespace tooltabs {

const QString kTextFilter = QStringLiteral("Textdatei (*.txt)|*.txt|alle Dateien (*.*)|*.*");

QPushButton *addButton(QBoxLayout *row, const QString &text, const QString &objectName,
                       const std::function<void()> &work)
{
    auto *b = new QPushButton(text);
    b->setObjectName(objectName);
    // Without this a button would become the dialog's default as soon as it took focus.
    b->setAutoDefault(false);
    row->addWidget(b);
    // The button is the connection's context, so the connection ends with the button; the work is
    // held by value in the lambda.
    QObject::connect(b, &QPushButton::clicked, b, [work] { RunGuarded(work); });
    return b;
}

QHBoxLayout *buttonRow(QBoxLayout *tabLayout)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    tabLayout->addLayout(row);
    return row;
}

QComboBox *fieldChooser(QWidget *parent, const QString &objectName)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setMinimumContentsLength(16);
    // Keeps the box at the minimum width instead of growing with long field names.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

QComboBox *valueBox(QWidget *parent, const QString &objectName)
{
    auto *box = fieldChooser(parent, objectName);
    box->setEditable(true);
    // Typed text is never added to the list by Enter; entries come only from pushHistory.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(20);
    box->setCurrentText({});
    return box;
}

QComboBox *choiceBox(QWidget *parent, const QString &objectName, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->addItems(items);
    return box;
}

QStringList fieldsOfKinds(const db::Dataset *dataset, const QString &list, const QString &kinds)
{
    if (!dataset)
        return {};
    const QStringList all = dbFields(dataset, list, "\n").split('\n', Qt::SkipEmptyParts);
    return dbFilterByType(dataset, all, kinds);
}

void fillFields(QComboBox *box, const QStringList &fields, const QString &preset, bool keep)
{
    const QString previous = box->currentText();
    box->clear();
    box->addItems(fields);
    // The wanted entry is the preset, else the previous text when keep is set; MatchFixedString
    // ignores case, and no match selects the first item. With fields {"*","Name"} and preset
    // "name" the index is 1.
    const QString wanted = !preset.isEmpty() ? preset : keep ? previous : QString();
    const int at = box->findText(wanted, Qt::MatchFixedString);
    box->setCurrentIndex(at >= 0 ? at : 0);
}

void pushHistory(QComboBox *box, const QString &value)
{
    if (value.isEmpty())
        return;
    // Case-sensitive, so "Meier" and "meier" are both kept; an existing equal entry is moved to
    // the top, not duplicated.
    const int old = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (old >= 0)
        box->removeItem(old);
    box->insertItem(0, value);
    box->setCurrentIndex(0);
}

QStringList readLines(const QString &fileName)
{
    const QByteArray bytes = ReadWholeFile(fileName, "Die Datei \"%1\" kann nicht gelesen werden: %2");
    // "\r\n" comes first in the alternation so it counts as one break, not two. "a\r\nb\n" splits
    // into "a", "b", "" and the trailing empty piece is dropped.
    static const QRegularExpression lineBreak("\r\n|\n|\r");
    QStringList lines = TextOfFileBytes(bytes).split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeLines(const QString &fileName, const QStringList &lines)
{
    QByteArray bytes;
    // The last line also ends with CRLF; readLines drops the empty piece this leaves.
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    WriteFileAtomically(fileName, bytes, "Die Datei \"%1\" kann nicht geschrieben werden: %2");
}

// Asks whether the lines are to be printed; prints them with the title.
bool printLines(const QStringList &lines, const QString &title, const QString &font)
{
    if (!Msg(QString::number(lines.size()) + " " + Tr("TdbTool.q_print_lines", "Zeilen drucken?"), "q"))
        return false;
    return PrintText(lines.join('\n'), title, font, 0, 8);
}

// Asks for a text file and saves the lines there; the file's name, or empty.
QString saveLinesAs(const QStringList &lines, const QString &preset)
{
    FileRequest r;
    r.kind = FileRequest::Kind::Save;
    r.caption = "Speichern";
    r.filter = kTextFilter;
    r.defaultExtension = "txt";
    // The preset is the name the save dialog starts with.
    PresetFileDialog(r, preset);
    const QString file = AskFile(r);
    if (file.isEmpty())
        return {};
    writeLines(file, lines);
    Msg("\"" + file + "\" " + Tr("i_save", "gesichert"), "i");
    return file;
}
} // namespace tooltabs
