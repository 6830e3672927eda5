/*
 * Supplies the fonts and the device that every text is measured on. registerReportFonts loads the
 * carried TrueType fonts from the Qt resources once and maps three common families to their
 * Liberation twins. reportFont calls it first, then builds a QFont from a spec, using defaults for
 * any values the spec leaves out. layoutDevice is a 1×1 image used only for its resolution.
 */
#include "reportfonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QImage>

static void initFontResources()
{
    // Q_INIT_RESOURCE has to be called outside any namespace, which is why this helper stands at
    // file scope.
    Q_INIT_RESOURCE(reportfonts);
}

namespace report {

void registerReportFonts()
{
    // The static local runs the lambda only on the first call, and thread-safely.
    static const bool done = [] {
        initFontResources();
        QDirIterator it(":/reportfonts", {"*.ttf"});
        while (it.hasNext())
            QFontDatabase::addApplicationFont(it.next());
        // The substitutions also cover fonts created by family name elsewhere, which do not go
        // through drawnFamily.
        QFont::insertSubstitution("Arial", "Liberation Sans");
        QFont::insertSubstitution("Times New Roman", "Liberation Serif");
        QFont::insertSubstitution("Courier New", "Liberation Mono");
        return true;
    }();
    Q_UNUSED(done);
}

QString drawnFamily(const QString &family)
{
    const QString f = family.trimmed();
    // The match ignores case and surrounding blanks, so " arial " maps too. An empty family falls
    // back to Liberation Sans, and any other family comes back trimmed.
    if (f.isEmpty() || f.compare("Arial", Qt::CaseInsensitive) == 0 || f.compare("Helvetica", Qt::CaseInsensitive) == 0)
        return "Liberation Sans";
    if (f.compare("Times New Roman", Qt::CaseInsensitive) == 0 || f.compare("Times", Qt::CaseInsensitive) == 0)
        return "Liberation Serif";
    if (f.compare("Courier New", Qt::CaseInsensitive) == 0 || f.compare("Courier", Qt::CaseInsensitive) == 0)
        return "Liberation Mono";
    return f;
}

QFont reportFont(const FontSpec &spec)
{
    registerReportFonts();
    QFont f(drawnFamily(spec.family));
    // A size of 0 or less means 10 pt.
    f.setPointSizeF(spec.size > 0 ? spec.size : 10);
    f.setBold(spec.bold.value_or(false));
    f.setItalic(spec.italic.value_or(false));
    f.setUnderline(spec.underline.value_or(false));
    f.setStrikeOut(spec.strike.value_or(false));
    // Without hinting, glyph widths are not rounded to the device's pixels, so text measured at
    // 1200 dpi keeps its widths on other devices.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QPaintDevice *layoutDevice()
{
    static QImage *device = [] {
        auto *img = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 1200 / 0.0254 is 47244.09, which rounds to 47244 dots per metre.
        const int dotsPerMeter = int(kLayoutDpi / 0.0254 + 0.5);
        img->setDotsPerMeterX(dotsPerMeter);
        img->setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return device;
}

} // namespace report
