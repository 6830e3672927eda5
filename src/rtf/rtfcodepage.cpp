#include "rtfcodepage.h"

#include "codepages.h"

#include <QStringDecoder>

namespace rtf {

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;  // Mac Roman
    case 128: return 932;   // Japanese
    case 129: return 949;   // Korean
    case 134: return 936;   // Simplified Chinese
    case 136: return 950;   // Traditional Chinese
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 163: return 1258;  // Vietnamese
    case 177: return 1255;  // Hebrew
    case 178: return 1256;  // Arabic
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Cyrillic
    case 222: return 874;   // Thai
    case 238: return 1250;  // Central European
    case 255: return 437;   // OEM
    default: return 0;      // ANSI, default, symbol and the rest: the document's code page
    }
}

QString decodeCodePage(const QByteArray &bytes, int codePage)
{
    if (codePage == 850)
        return FromOem(bytes);
    if (codePage == 1252 || codePage <= 0)
        return FromWestern(bytes);
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    QByteArray name;
    if (codePage == 10000)
        name = "macintosh";
    else if (codePage == 437)
        name = "IBM437";
    else if (codePage == 932)
        name = "Shift_JIS";
    else if (codePage == 936)
        name = "GBK";
    else if (codePage == 949)
        name = "EUC-KR";
    else if (codePage == 950)
        name = "Big5";
    else
        name = "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return FromWestern(bytes);
    return decoder.decode(bytes);
}

} // namespace rtf
