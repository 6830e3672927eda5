/*
 * A dialog that turns dataset records into vCards (shown, copied to the clipboard or written to a
 * file) and reads vCards from the clipboard or a file into the dataset. prepare sets the dataset,
 * the field map and whether import is offered. exec runs the dialog and drops the dataset
 * afterwards. mkVCard fills the VCard lines and the count ct that the show, copy and export
 * buttons report. readCards resets ct and Log, imports, and shows in the log panel what was cut or
 * not stored.
 */
#include "tdbvcf.h"

#include "dialogdriver.h"
#include "errors.h"
#include "files.h"
#include "messages.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TdbVcf *dbVcf = nullptr;

namespace {
const QString kFilter = QStringLiteral("VCard (*.vcf)|*.vcf");
// Both vCard MIME types are written and looked for, in this order.
const QStringList kFormats = {"text/vcard", "text/x-vcard"};

FileRequest vcfRequest(FileRequest::Kind kind)
{
    FileRequest r;
    r.kind = kind;
    r.filter = kFilter;
    r.defaultExtension = "vcf";
    return r;
}
} // namespace

// The text goes in as plain text and as UTF-8 under each vCard type, so a receiver can take any of
// them. The caller owns the result until it is handed to the clipboard.
QMimeData *VCardMimeData(const QString &text)
{
    auto *mime = new QMimeData;
    mime->setText(text);
    for (const QString &format : kFormats)
        mime->setData(format, text.toUtf8());
    return mime;
}

// Null gives an empty string. The first vCard format present wins, and plain text is the fallback.
QString VCardTextOfMime(const QMimeData *mime)
{
    if (!mime)
        return {};
    for (const QString &format : kFormats)
        if (mime->hasFormat(format))
            return VCardTextOfBytes(mime->data(format));
    return mime->text();
}

TdbVcf::TdbVcf(QWidget *parent) : QDialog(parent)
{
    setObjectName("TdbVcf");
    setWindowTitle("VCard");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_buttons = new QVBoxLayout;
    m_buttons->setAlignment(Qt::AlignTop);
    layout->addLayout(m_buttons);
    btShow = addButton("Show", "btShow", [this] { btShowClick(); });
    btCopy = addButton("Copy", "btCopy", [this] { btCopyClick(false); });
    btCopyx = addButton("Copy (all)", "btCopyx", [this] { btCopyClick(true); });
    btExp = addButton("VCard export", "btExp", [this] { btExpClick(false); });
    btExpx = addButton("VCard export (all)", "btExpx", [this] { btExpClick(true); });
    btPast = addButton("Past (insert)", "btPast", [this] { btPastClick(); });
    btImp = addButton("VCard import", "btImp", [this] { btImpClick(); });
    btClose = addButton("Close", "btClose", [this] { accept(); });
    // What an import cut or could not store stays readable (and can be copied) here.
    lLog = new QLabel("Beim letzten Einlesen gekürzt oder nicht übernommen:", this);
    lLog->setObjectName("lLog");
    lbLog = new QPlainTextEdit(this);
    lbLog->setObjectName("lbLog");
    lbLog->setReadOnly(true);
    lbLog->setFixedSize(520, 240);
    auto *logColumn = new QVBoxLayout;
    logColumn->addWidget(lLog);
    logColumn->addWidget(lbLog);
    layout->addLayout(logColumn);
    // The log panel is hidden while Log holds nothing.
    showLog();
}

void TdbVcf::showLog()
{
    lbLog->setPlainText(Log.join('\n'));
    lLog->setVisible(!Log.isEmpty());
    lbLog->setVisible(!Log.isEmpty());
}

QPushButton *TdbVcf::addButton(const QString &caption, const QString &name, const std::function<void()> &work)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setMinimumWidth(180);
    // Not auto-default, so Return presses none of these buttons.
    b->setAutoDefault(false);
    m_buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [work] { RunGuarded(work); });
    return b;
}

void TdbVcf::prepare(db::Dataset *ds, const QString &map, bool imp)
{
    m_ds = ds;
    // An empty map keeps the previous one.
    if (!map.isEmpty())
        m_map = VCardMap(map);
    // Paste and import are offered only when imp is set.
    btPast->setVisible(imp);
    btImp->setVisible(imp);
}

void TdbVcf::exec(db::Dataset *ds, const QString &map, bool imp)
{
    prepare(ds, map, imp);
    RunDialog(*this);
    m_ds = nullptr; // a closed window keeps no dataset
}

void TdbVcf::mkVCard(const QString &fileName, bool all)
{
    VCard = VCardsOfRecords(m_ds, m_map, all, ct);
    // With no file name the cards are only built, for show and copy.
    if (fileName.isEmpty())
        return;
    WriteFileAtomically(fileName, VCardFileBytes(VCard), "Die Datei \"%1\" kann nicht geschrieben werden: %2");
}

void TdbVcf::btShowClick()
{
    mkVCard({}, false);
    // When no record yields a card, nothing is shown.
    if (ct > 0)
        MsgBox(VCard.join('\n'), "i");
}

void TdbVcf::btCopyClick(bool all)
{
    mkVCard({}, all);
    if (ct == 0)
        return;
    // Cards are joined with CRLF and end with one.
    QApplication::clipboard()->setMimeData(VCardMimeData(VCard.join("\r\n") + "\r\n"));
    Msg(QString::number(ct) + " VCards copied", "i");
}

void TdbVcf::btExpClick(bool all)
{
    const QString file = AskFile(vcfRequest(FileRequest::Kind::Save));
    if (file.isEmpty())
        return;
    mkVCard(file, all);
    if (ct > 0)
        Msg(QString::number(ct) + " VCards exported", "i");
}

void TdbVcf::btPastClick()
{
    if (!Confirm("VCards insert?"))
        return;
    readCards(VCardTextOfMime(QApplication::clipboard()->mimeData()));
}

void TdbVcf::btImpClick()
{
    const QString fileName = AskFile(vcfRequest(FileRequest::Kind::Open));
    // The file must exist before the user is asked to confirm.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName) || !Confirm("VCards import?"))
        return;
    readCards(VCardTextOfBytes(ReadWholeFile(fileName, "Die Datei \"%1\" kann nicht gelesen werden: %2")));
}

void TdbVcf::readCards(const QString &text)
{
    // The count and the log are cleared first, so an earlier import's log is not shown for this
    // one.
    ct = 0;
    Log.clear();
    showLog();
    VCard = text.split('\n');
    if (!HoldsVCard(text)) {
        ShowError("VCards empty");
        return;
    }
    // A card whose record cannot be written stops the reading; what was written before it is
    // told as well.
    const bool done = RunGuarded([this, &text] { ImportVCards(m_ds, m_map, text, ct, Log); });
    showLog();
    if (ct > 0)
        Msg(QString::number(ct) + " VCards imported", "i");
    else if (done)
        ShowError("VCards empty");
}
