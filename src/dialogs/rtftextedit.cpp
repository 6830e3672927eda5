#include "rtftextedit.h"

#include "rtfreader.h"
#include "rtfwriter.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

namespace {
// Each picture of `doc` as (position, format).
QList<QPair<int, QTextImageFormat>> images(const QTextDocument &doc)
{
    QList<QPair<int, QTextImageFormat>> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    found.append({it.fragment().position() + i, it.fragment().charFormat().toImageFormat()});
    return found;
}
} // namespace

RtfTextEdit::RtfTextEdit(QWidget *parent) : QTextEdit(parent) {}

const QStringList &RtfTextEdit::rtfMimeTypes()
{
    static const QStringList types{QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
    return types;
}

QMimeData *RtfTextEdit::createMimeDataFromSelection() const
{
    // Plain text and RTF only: Qt's HTML is not what this program exchanges.
    auto *mime = new QMimeData;
    mime->setText(textCursor().selection().toPlainText());
    QTextDocument copy;
    copy.setDefaultFont(document()->defaultFont());
    QTextCursor(&copy).insertFragment(textCursor().selection());
    // Pictures are resources of their document: the copy takes them along.
    for (const auto &[pos, format] : images(copy)) {
        const QUrl name(format.name());
        copy.addResource(QTextDocument::ImageResource, name, document()->resource(QTextDocument::ImageResource, name));
    }
    const QByteArray rtf = saveRtf(copy);
    for (const QString &type : rtfMimeTypes())
        mime->setData(type, rtf);
    return mime;
}

bool RtfTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    for (const QString &type : rtfMimeTypes())
        if (source->hasFormat(type))
            return true;
    return QTextEdit::canInsertFromMimeData(source);
}

void RtfTextEdit::insertFromMimeData(const QMimeData *source)
{
    QByteArray rtf;
    for (const QString &type : rtfMimeTypes())
        if (rtf.isEmpty() && source->hasFormat(type))
            rtf = source->data(type);
    if (!isRtf(rtf)) {
        // Qt's own formats hold its HTML; what is pasted here is RTF or plain text.
        if (source->hasText())
            textCursor().insertText(source->text());
        return;
    }
    QTextDocument pasted;
    loadRtf(pasted, rtf, currentFont());
    // The reader names pictures by their order; here they get names no picture of the text has.
    ++m_pastes;
    for (const auto &[pos, format] : images(pasted)) {
        QTextImageFormat renamed = format;
        const QString name = QStringLiteral("paste-%1-%2").arg(m_pastes).arg(pos);
        renamed.setName(name);
        document()->addResource(QTextDocument::ImageResource, QUrl(name),
                                pasted.resource(QTextDocument::ImageResource, QUrl(format.name())));
        QTextCursor c(&pasted);
        c.setPosition(pos);
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        c.setCharFormat(renamed);
    }
    textCursor().insertFragment(QTextDocumentFragment(&pasted));
    ensureCursorVisible();
}
