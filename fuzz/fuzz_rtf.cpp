// libFuzzer target: the RTF reader must load any bytes into a document without crashing,
// hanging or leaking, and the document it gives must lay out.

#include "rtfreader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Most inputs get the RTF header, so the fuzzer spends its time inside the reader.
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!bytes.isEmpty() && (bytes[0] & 1))
        bytes.prepend("{\\rtf1\\ansi ");
    QTextDocument doc;
    loadRichText(doc, bytes, QFont(QStringLiteral("Liberation Sans"), 10));
    doc.setTextWidth(600);
    doc.size();
    return 0;
}
