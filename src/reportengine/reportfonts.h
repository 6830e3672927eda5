#pragma once
// Fonts and the layout device. Text is measured once, on a 1200 dpi device (the resolution of
// the PDF writer), with the Liberation fonts the program carries, so that pagination is the
// same on every machine and lines that fit in the preview also fit in print. Arial, Times New
// Roman and Courier New are their metric twins Liberation Sans, Serif and Mono.

#include "reporttemplate.h"

#include <QFont>
#include <QPaintDevice>

namespace report {

constexpr double kLayoutDpi = 1200;
constexpr double kDotsPerMm = kLayoutDpi / 25.4;

// Registers the carried fonts once; later calls do nothing. Needs a QGuiApplication.
void registerReportFonts();
// The family the engine draws for a family a template names.
QString drawnFamily(const QString &family);
// The font of a resolved spec (family mapped, size in points).
QFont reportFont(const FontSpec &spec);
// The device every text is measured on.
QPaintDevice *layoutDevice();

} // namespace report
