#pragma once
// Controls of the pages' edit panels, placed at fixed positions (the field action buttons are
// placed beside their controls the same way) and bound to a field of a data source.

#include "datasource.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

constexpr int kRowHeight = 21;
constexpr int kRowStep = 26;

QLabel *PlaceLabel(QWidget *parent, const QString &name, const QString &text, int x, int y, int width = 0);
QLineEdit *PlaceDbEdit(QWidget *parent, const QString &name, db::DataSource *source,
                       const QString &field, int x, int y, int width);
QCheckBox *PlaceDbCheck(QWidget *parent, const QString &name, const QString &text,
                        db::DataSource *source, const QString &field, int x, int y, int width);
QPlainTextEdit *PlaceDbMemo(QWidget *parent, const QString &name, db::DataSource *source,
                            const QString &field, const QRect &place);
