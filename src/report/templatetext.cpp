#include "templatetext.h"

#include "codepages.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace {

// Far enough into a file to hold its XML declaration.
constexpr int kDeclarationLength = 256;

// The encoding the XML declaration at the start of the text names; empty when it names none.
QString declaredEncoding(const QString &start)
{
    static const QRegularExpression declaration(R"(^\s*<\?xml\s[^>]*?\bencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])");
    const QRegularExpressionMatch m = declaration.match(start);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The declared name as the converters take it; UTF-8 when none is declared.
QByteArray converterName(const QString &declared)
{
    return declared.isEmpty() ? QByteArray("UTF-8") : declared.toLatin1();
}

// UTF-16 and UTF-32 carry a byte-order mark, as a reader expects of them.
QStringConverter::Flags flagsFor(const QString &declared)
{
    const auto known = QStringConverter::encodingForName(converterName(declared).constData());
    const bool wide = known && *known != QStringConverter::Utf8 && *known != QStringConverter::Latin1 &&
                      *known != QStringConverter::System;
    return wide ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default;
}

// Puts the fault for the first character of text that the declared encoding cannot hold into
// result, and empties its bytes; leaves result as it is when no single character is at fault.
void findUnwritable(const QString &text, const QString &declared, TemplateBytes &result)
{
    QStringEncoder probe(converterName(declared).constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        probe.resetState();
        const QByteArray bytes = probe.encode(QStringView(text).mid(i, length)); // encoded only when taken
        Q_UNUSED(bytes);
        if (!probe.hasError()) {
            i += length - 1;
            continue;
        }
        const qsizetype lineStart = text.lastIndexOf('\n', i) + 1; // 0 on the first line
        result.line = int(text.left(i).count('\n')) + 1;
        result.column = int(i - lineStart) + 1;
        const char32_t code = length == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        result.fault = QString("Das Zeichen „%1“ (Zeile %2, Spalte %3) kann in einer Vorlage mit der Kodierung "
                               "%4 nicht stehen. Schreiben Sie es als &#%5; oder stellen Sie die Kodierung der "
                               "Vorlage auf UTF-8 um.")
                           .arg(QString::fromUcs4(&code, 1))
                           .arg(result.line)
                           .arg(result.column)
                           .arg(QString::fromLatin1(converterName(declared)))
                           .arg(quint32(code));
        result.bytes.clear();
        return;
    }
}

} // namespace

QString templateTextOf(const QByteArray &bytes)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes, u'<');
    QStringDecoder decoder = marked ? QStringDecoder(*marked)
                                    : QStringDecoder(converterName(declaredEncoding(QString::fromLatin1(bytes.left(kDeclarationLength)))).constData());
    if (!decoder.isValid()) // a name no converter knows: the loader refuses the file itself
        decoder = QStringDecoder(QStringConverter::Utf8);
    const QString text = decoder.decode(bytes); // drops a byte-order mark
    // Bytes that are not what the file claims (a Western file declared as UTF-8) are shown as
    // the Western code page rather than lost.
    return decoder.hasError() ? FromWestern(bytes) : text;
}

TemplateBytes templateBytesOf(const QString &text)
{
    const QString declared = declaredEncoding(text.left(kDeclarationLength));
    TemplateBytes result;
    QStringEncoder encoder(converterName(declared).constData(), flagsFor(declared));
    if (!encoder.isValid()) { // the loader refuses the name itself
        result.bytes = text.toUtf8();
        return result;
    }
    result.bytes = encoder.encode(text);
    if (encoder.hasError())
        findUnwritable(text, declared, result);
    return result;
}
