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

// UTF-8 also for a name Qt does not know: the loader refuses such a file with its own message.
QStringConverter::Encoding encodingNamed(const QString &name)
{
    if (name.isEmpty())
        return QStringConverter::Utf8;
    return QStringConverter::encodingForName(name.toLatin1().constData()).value_or(QStringConverter::Utf8);
}

} // namespace

QString templateTextOf(const QByteArray &bytes)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes, u'<');
    const QStringConverter::Encoding encoding =
        marked ? *marked : encodingNamed(declaredEncoding(QString::fromLatin1(bytes.left(kDeclarationLength))));
    QStringDecoder decoder(encoding); // drops a byte-order mark
    const QString text = decoder.decode(bytes);
    // Bytes that are not what the file claims (a Western file declared as UTF-8, or naming an
    // encoding Qt does not know) are shown as the Western code page rather than lost.
    return decoder.hasError() ? FromWestern(bytes) : text;
}

TemplateBytes templateBytesOf(const QString &text)
{
    const QString name = declaredEncoding(text.left(kDeclarationLength));
    const QStringConverter::Encoding encoding = encodingNamed(name);
    TemplateBytes result;
    if (encoding == QStringConverter::Utf8) {
        result.bytes = text.toUtf8();
        return result;
    }
    if (encoding == QStringConverter::Latin1) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i).unicode() <= 0xFF)
                continue;
            const qsizetype lineStart = text.lastIndexOf('\n', i) + 1; // 0 on the first line
            result.line = int(text.left(i).count('\n')) + 1;
            result.column = int(i - lineStart) + 1;
            const char32_t code = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                      ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                      : text.at(i).unicode();
            result.fault = QString("Das Zeichen „%1“ (Zeile %2, Spalte %3) kann in einer Vorlage mit der Kodierung "
                                   "%4 nicht stehen. Schreiben Sie es als &#%5; oder stellen Sie die Kodierung der "
                                   "Vorlage auf UTF-8 um.")
                               .arg(QString::fromUcs4(&code, 1))
                               .arg(result.line)
                               .arg(result.column)
                               .arg(name)
                               .arg(quint32(code));
            return result;
        }
    }
    // The wide encodings carry a byte-order mark, as a reader expects of them.
    QStringEncoder encoder(encoding, encoding == QStringConverter::Latin1 || encoding == QStringConverter::System
                                         ? QStringConverter::Flag::Default
                                         : QStringConverter::Flag::WriteBom);
    result.bytes = encoder.encode(text);
    return result;
}
