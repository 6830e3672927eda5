// libFuzzer target: any bytes either load as a template or are refused with TemplateError;
// nothing else may happen (no crash, no hang, no other exception).

#include "templatexml.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const report::ReportTemplate t = report::loadTemplate(xml);
        (void)t.band(report::BandKind::MasterData);
    } catch (const report::TemplateError &) {
    }
    return 0;
}
