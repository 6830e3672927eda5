/*
 * Turns message, question, input and file-dialog calls into requests for the prompter, which shows
 * them and answers. Kind letters and dialog types become captions, buttons and request kinds here.
 * ShowError goes to the innermost living ErrorCollector when there is one, and shows an error box
 * otherwise. The collectors form a stack through a global pointer, each remembering the one it
 * replaced.
 */
#include "messages.h"

#include "encoding.h"
#include "paths.h"
#include "texts.h"

#include <QCoreApplication>
#include <utility>

namespace {
QString standardCaption(DlgType type)
{
    switch (type) {
    case DlgType::Warning: return Tr("warning", "Warnung");
    case DlgType::Error: return Tr("error", "Fehler");
    case DlgType::Information: return QStringLiteral("Information");
    case DlgType::Confirmation: return Tr("confirm", "Bestätigen");
    case DlgType::Custom: break;
    }
    // A custom dialog takes the application title as its caption.
    return AppTitle();
}

bool isQuestion(const QString &kind)
{
    return kind == "c" || kind == "q" || kind == "?";
}
} // namespace

QString AppTitle()
{
    const QString t = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    return t.isEmpty() ? QStringLiteral("Kolvane") : t;
}

QString DlgEscape()
{
    return QString(QChar(27));
}

int ShowDlg(const QString &text, DlgType type, int buttons)
{
    BoxRequest r;
    r.kind = BoxRequest::Kind::Standard;
    // "/n" in the text marks a line break: "a/nb" shows as two lines.
    r.text = QString(text).replace("/n", "\n");
    r.caption = standardCaption(type);
    r.type = type;
    r.buttons = buttons;
    return prompter().ask(r).result;
}

bool Msg(const QVariant &value, const QString &kind)
{
    const QString text = VarToText(value);
    if (kind == "e")
        return ShowDlg(text, DlgType::Error, mbOk) == mrYes;
    if (kind == "w")
        return ShowDlg(text, DlgType::Warning, mbOk) == mrYes;
    if (isQuestion(kind))
        return ShowDlg(text, DlgType::Confirmation, mbYes | mbNo) == mrYes;
    if (kind.isEmpty())
        return ShowDlg(text, DlgType::Custom, mbOk) == mrYes;
    // Any kind that is not listed and not empty is shown as information.
    return ShowDlg(text, DlgType::Information, mbOk) == mrYes;
}

bool MsgBox(const QVariant &value, const QString &kind)
{
    BoxRequest r;
    r.kind = BoxRequest::Kind::System;
    r.text = VarToText(value);
    r.buttons = mbOk;
    // Unlike Msg, this asks for a system box; an unknown non-empty kind keeps the application
    // title as caption but the information type.
    if (kind == "i") {
        r.caption = QStringLiteral("Info");
        r.type = DlgType::Information;
    } else if (kind == "w") {
        r.caption = Tr("warning", "Warnung");
        r.type = DlgType::Warning;
    } else if (kind == "e") {
        r.caption = Tr("error", "Fehler");
        r.type = DlgType::Error;
    } else if (isQuestion(kind)) {
        r.caption = Tr("confirm", "Bestätigen");
        r.type = DlgType::Confirmation;
        r.buttons = mbYes | mbNo;
    } else {
        r.caption = AppTitle();
        r.type = kind.isEmpty() ? DlgType::Custom : DlgType::Information;
    }
    return prompter().ask(r).result == mrYes;
}

namespace {
ErrorCollector *g_collector = nullptr;
}

// The new collector becomes the innermost and the destructor restores the outer one, so collectors
// must end in the reverse order of their creation.
ErrorCollector::ErrorCollector() : m_outer(g_collector)
{
    g_collector = this;
}

ErrorCollector::~ErrorCollector()
{
    g_collector = m_outer;
}

QStringList ErrorCollector::take()
{
    // Returns the gathered texts and leaves the list empty for further errors.
    return std::exchange(m_errors, {});
}

void ShowError(const QVariant &value)
{
    if (g_collector) {
        // The text is gathered without a dialog; the collector's owner shows it later.
        g_collector->m_errors.append(VarToText(value));
        return;
    }
    ShowDlg(VarToText(value), DlgType::Error, mbOk);
}

bool Confirm(const QString &text)
{
    return ShowDlg(text, DlgType::Confirmation, mbYes | mbNo) == mrYes;
}

QString DlgBox(const QString &message, const QString &attributes, const QString &defaultText)
{
    BoxRequest r;
    r.kind = BoxRequest::Kind::Builder;
    r.text = message;
    r.caption = AppTitle();
    r.attributes = attributes;
    r.defaultText = defaultText;
    return prompter().ask(r).text;
}

QString AskFile(const FileRequest &request)
{
    return prompter().askFile(request);
}

void PresetFileDialog(FileRequest &request, const QString &path)
{
    // An empty path falls back to the request's own file name; when both are empty the request is
    // left unchanged.
    const QString p = path.isEmpty() ? request.fileName : path;
    if (!p.isEmpty())
        request.fileName = ExpandFilePath(p);
}
